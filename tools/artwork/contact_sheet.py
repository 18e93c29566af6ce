#!/usr/bin/env python3
"""Lays every PNG of res/artwork out on the button face grey and on white, at 1x
and at 4x, so the set can be judged by eye in one picture."""

import argparse
import os
import sys

from PIL import Image

FACE = (212, 208, 200)
WHITE = (255, 255, 255)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--dir', default=os.path.normpath(os.path.join(here, '..', '..', 'res', 'artwork')))
    ap.add_argument('--scale', type=int, default=4)
    ap.add_argument('--only', default='', help='only files whose name contains this')
    ap.add_argument('out')
    args = ap.parse_args()
    names = sorted(n for n in os.listdir(args.dir) if n.endswith('.png') and args.only in n)
    if not names:
        sys.exit('contact_sheet: no PNG files found')
    images = [Image.open(os.path.join(args.dir, n)).convert('RGBA') for n in names]
    # Keep the 256 px icon at 1x: scaled up it would swamp the sheet.
    scales = [1 if im.width > 64 else args.scale for im in images]
    pad = 6
    col1 = max(im.width for im in images) + 2 * pad
    col4 = max(im.width * k for im, k in zip(images, scales)) + 2 * pad
    row_h = [max(im.height * k, im.height) + 2 * pad for im, k in zip(images, scales)]
    width = 2 * col1 + 2 * col4
    sheet = Image.new('RGB', (width, sum(row_h)), (90, 90, 90))
    y = 0
    for im, k, h in zip(images, scales, row_h):
        x = 0
        for bg, scale, col in ((FACE, 1, col1), (WHITE, 1, col1), (FACE, k, col4), (WHITE, k, col4)):
            cell = Image.new('RGB', (col - 2, h - 2), bg)
            pic = im.resize((im.width * scale, im.height * scale), Image.NEAREST)
            cell.paste(pic, (pad, pad), pic)
            sheet.paste(cell, (x + 1, y + 1))
            x += col
        y += h
    sheet.save(args.out)
    print(args.out, sheet.size, ', '.join(names))


if __name__ == '__main__':
    main()
