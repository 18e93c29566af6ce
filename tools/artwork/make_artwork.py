#!/usr/bin/env python3
"""Draws Lumo's icons and bitmaps and writes them as PNG files.

Each picture is written as SVG text in pixel coordinates of its target size
and rendered with rsvg-convert. The small sizes have their own, simpler
geometry on whole pixels so edges stay crisp instead of being scaled down.
"""

import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile

# One palette for everything, so the icons read as a set: (top, bottom, line).
SLATE = ('#60717E', '#2E3A44', '#1B242B')
SKY = ('#A6DDFF', '#3A8FE0', '#1B5FA8')
GLOW = ('#FFE99A', '#FFA726', '#B8610A')
BLUE = ('#5DB3F7', '#1C6FD1', '#0E4A93')
GREEN = ('#86D872', '#2F9E3C', '#1D6A26')
RED = ('#FF8A7A', '#D9362B', '#8E1D16')
ORANGE = ('#FFC152', '#F57C00', '#A34E00')
STEEL = ('#B4C4D0', '#62798A', '#34434F')
HOLE = '#E4EAEE'


def f(v):
    """Short, stable number text for the SVG."""
    t = f'{v:.3f}'.rstrip('0').rstrip('.')
    return '0' if t == '-0' else t


def rrect(x0, y0, x1, y1, r=0):
    if r <= 0:
        return f'M{f(x0)},{f(y0)}H{f(x1)}V{f(y1)}H{f(x0)}Z'
    return (f'M{f(x0 + r)},{f(y0)}H{f(x1 - r)}A{f(r)},{f(r)} 0 0 1 {f(x1)},{f(y0 + r)}'
            f'V{f(y1 - r)}A{f(r)},{f(r)} 0 0 1 {f(x1 - r)},{f(y1)}'
            f'H{f(x0 + r)}A{f(r)},{f(r)} 0 0 1 {f(x0)},{f(y1 - r)}'
            f'V{f(y0 + r)}A{f(r)},{f(r)} 0 0 1 {f(x0 + r)},{f(y0)}Z')


def circle(cx, cy, r):
    return (f'M{f(cx - r)},{f(cy)}A{f(r)},{f(r)} 0 1 1 {f(cx + r)},{f(cy)}'
            f'A{f(r)},{f(r)} 0 1 1 {f(cx - r)},{f(cy)}Z')


def poly(points):
    return 'M' + 'L'.join(f'{f(x)},{f(y)}' for x, y in points) + 'Z'


def plus_shape(cx, cy, half, arm):
    """A plus centred on (cx, cy): arms reach `half` out and are `arm` thick."""
    a = arm / 2
    return poly([(cx - a, cy - half), (cx + a, cy - half), (cx + a, cy - a), (cx + half, cy - a),
                 (cx + half, cy + a), (cx + a, cy + a), (cx + a, cy + half), (cx - a, cy + half),
                 (cx - a, cy + a), (cx - half, cy + a), (cx - half, cy - a), (cx - a, cy - a)])


def arrow_up(cx, top, bottom, head_half, head_len, stem_half):
    return poly([(cx, top), (cx + head_half, top + head_len), (cx + stem_half, top + head_len),
                 (cx + stem_half, bottom), (cx - stem_half, bottom), (cx - stem_half, top + head_len),
                 (cx - head_half, top + head_len)])


def arrow_right(left, right, cy, head_half, head_len, stem_half):
    return poly([(right, cy), (right - head_len, cy + head_half), (right - head_len, cy + stem_half),
                 (left, cy + stem_half), (left, cy - stem_half), (right - head_len, cy - stem_half),
                 (right - head_len, cy - head_half)])


def gear(cx, cy, r_out, r_in, teeth, top_frac=0.42, base_frac=0.62, phase=0.0):
    """A gear outline; each tooth is a trapezoid, wider at its root."""
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = phase + i * step
        for ang, r in ((a - step * base_frac / 2, r_in), (a - step * top_frac / 2, r_out),
                       (a + step * top_frac / 2, r_out), (a + step * base_frac / 2, r_in)):
            pts.append((cx + r * math.sin(ang), cy - r * math.cos(ang)))
    return poly(pts)


class Canvas:
    """Collects SVG elements for one picture of w x h pixels."""

    def __init__(self, w, h=None):
        self.w, self.h = w, h or w
        self.defs, self.body = [], []
        self._n = 0
        small = self.w <= 16
        # Shadows soften with size; at 16 px a blur would only smear the glyph.
        self.shadow_dy = 1 if small else max(1.0, self.w / 32)
        self.shadow_blur = 0.45 if small else max(0.6, self.w / 64)
        self.shadow_alpha = 0.22 if small else 0.3
        self.line = max(1.0, self.w / 48)
        self.lift = 0

    def _id(self, prefix):
        self._n += 1
        return f'{prefix}{self._n}'

    def vgrad(self, colours, x2=0.0):
        """Top-to-bottom gradient over the shape's own box; x2 tilts it a little."""
        gid = self._id('g')
        stops = ''.join(f'<stop offset="{f(i / (len(colours) - 1))}" stop-color="{c}"/>'
                        for i, c in enumerate(colours))
        self.defs.append(f'<linearGradient id="{gid}" x1="0" y1="0" x2="{f(x2)}" y2="1">{stops}'
                         '</linearGradient>')
        return f'url(#{gid})'

    def rgrad(self, colours, cx, cy, r, units='userSpaceOnUse'):
        gid = self._id('g')
        # Each stop is (offset, colour) or (offset, colour, opacity).
        stops = ''.join(f'<stop offset="{f(s[0])}" stop-color="{s[1]}"'
                        + (f' stop-opacity="{f(s[2])}"/>' if len(s) > 2 else '/>')
                        for s in colours)
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="{units}" cx="{f(cx)}" '
                         f'cy="{f(cy)}" r="{f(r)}">{stops}</radialGradient>')
        return f'url(#{gid})'

    def _clip(self, d):
        cid = self._id('c')
        self.defs.append(f'<clipPath id="{cid}"><path d="{d}"/></clipPath>')
        return f'url(#{cid})'

    def shadow(self, d, halo=0.0, evenodd=False):
        fid = self._id('s')
        self.defs.append(f'<filter id="{fid}" x="-25%" y="-25%" width="150%" height="150%">'
                         f'<feGaussianBlur stdDeviation="{f(self.shadow_blur)}"/></filter>')
        stroke = (f' stroke="#000" stroke-width="{f(2 * halo)}" stroke-linejoin="round"'
                  if halo else '')
        if evenodd:
            stroke += ' fill-rule="evenodd"'
        self.body.append(f'<path d="{d}" fill="#000"{stroke} opacity="{f(self.shadow_alpha)}" '
                         f'transform="translate(0,{f(self.shadow_dy)})" filter="url(#{fid})"/>')

    def shape(self, d, colours, shadow=True, halo=0.0, shine=True, line=None, tilt=0.0):
        """A filled shape with an inner outline, a light inner top edge, an optional
        white halo that keeps it apart from what lies beneath, and a soft shadow."""
        top, bottom, edge = colours
        lw = self.line if line is None else line
        if shadow:
            self.shadow(d, halo)
        if halo:
            self.body.append(f'<path d="{d}" fill="#FFF" stroke="#FFF" stroke-width="{f(2 * halo)}" '
                             'stroke-linejoin="round"/>')
        self.body.append(f'<path d="{d}" fill="{self.vgrad([top, bottom], tilt)}"/>')
        if shine or lw:
            clip = self._clip(d)
            if shine:
                self.body.append(f'<path d="{d}" fill="none" stroke="#FFF" stroke-opacity="0.5" '
                                 f'stroke-width="{f(2 * lw)}" transform="translate(0,{f(lw)})" '
                                 f'clip-path="{clip}"/>')
            if lw:
                self.body.append(f'<path d="{d}" fill="none" stroke="{edge}" '
                                 f'stroke-width="{f(2 * lw)}" clip-path="{clip}"/>')

    def raw(self, text):
        self.body.append(text)

    def svg(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}"><defs>{"".join(self.defs)}</defs>'
                f'<g transform="translate(0,{f(-self.lift)})">{"".join(self.body)}</g></svg>')


# --- Film frame shared by the program icon, "Convert" and "Add" ---------------

# Hand-set per size so the perforation stays evenly spaced on whole pixels.
FRAMES = {
    16: dict(box=(0, 2, 16, 15), r=1, hole=(1, 1), hx=(1, 14), hys=(4, 6, 8, 10, 12),
             pic=(3, 4, 13, 13), pr=0),
    32: dict(box=(0, 4, 30, 25), r=2, hole=(2, 2), hx=(2, 26), hys=(6, 11, 16, 21),
             pic=(6, 6, 24, 23), pr=1),
    48: dict(box=(1, 6, 43, 37), r=3, hole=(3, 3), hx=(3, 39), hys=(8, 14, 20, 26, 32),
             pic=(8, 9, 36, 34), pr=1),
}


def frame_geometry(s):
    if s in FRAMES:
        return FRAMES[s]
    k = s / 48
    g = FRAMES[48]
    return dict(box=tuple(v * k for v in g['box']), r=g['r'] * k,
                hole=tuple(v * k for v in g['hole']), hx=tuple(v * k for v in g['hx']),
                hys=tuple(v * k for v in g['hys']), pic=tuple(v * k for v in g['pic']),
                pr=g['pr'] * k)


def film_frame(c, s, picture, play=True):
    g = frame_geometry(s)
    # The badge hangs below the frame; whole pixels up keep the pair centred on the button.
    c.lift = {16: 0, 32: 1}.get(s, round(2 * s / 48))
    c.shape(rrect(*g['box'], g['r']), SLATE)
    hw, hh = g['hole']
    hr = 0 if s <= 16 else min(hw, hh) * 0.3
    for x in g['hx']:
        for y in g['hys']:
            c.raw(f'<path d="{rrect(x, y, x + hw, y + hh, hr)}" fill="{HOLE}"/>')
    px0, py0, px1, py1 = g['pic']
    c.shape(rrect(px0, py0, px1, py1, g['pr']), picture, shadow=False, shine=False,
            line=1 if s <= 48 else c.line * 0.6)
    if s > 16:
        # A soft light in the upper left of the picture: the lamp that names the program.
        glow = c.rgrad([(0, '#FFFFFF', 0.4 if play else 0.55), (1, '#FFFFFF', 0)],
                       px0 + (px1 - px0) * 0.3, py0 + (py1 - py0) * 0.25, (px1 - px0) * 0.75)
        c.raw(f'<path d="{rrect(px0 + 1, py0 + 1, px1 - 1, py1 - 1, 0)}" fill="{glow}"/>')
    if play and s > 16:
        # Sits left of centre: the badge covers the lower right of the picture.
        cx = px0 + (px1 - px0) * 0.42
        cy = py0 + (py1 - py0) * 0.42
        h = (py1 - py0) * 0.36
        c.raw(f'<path d="{poly([(cx - h * 0.38, cy - h / 2), (cx + h * 0.5, cy), (cx - h * 0.38, cy + h / 2)])}" '
              'fill="#FFF" fill-opacity="0.92" stroke="#FFF" stroke-opacity="0.92" '
              f'stroke-width="{f(max(0.8, s / 40))}" stroke-linejoin="round"/>')


# --- Icons ---------------------------------------------------------------------

def cycle_arrows(c, cx, cy, r, w):
    """Two white arrows chasing each other round a circle: converting."""
    for start in (200, 20):
        a0, a1 = math.radians(start + 12), math.radians(start + 132)
        x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
        x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
        c.raw(f'<path d="M{f(x0)},{f(y0)}A{f(r)},{f(r)} 0 0 1 {f(x1)},{f(y1)}" fill="none" '
              f'stroke="#FFF" stroke-width="{f(w)}" stroke-linecap="butt"/>')
        # Arrow head along the tangent at the end of the arc.
        tx, ty = -math.sin(a1), math.cos(a1)
        nx, ny = math.cos(a1), math.sin(a1)
        hl, hw = w * 1.7, w * 1.45
        tip = (x1 + tx * hl, y1 + ty * hl)
        c.raw(f'<path d="{poly([tip, (x1 + nx * hw, y1 + ny * hw), (x1 - nx * hw, y1 - ny * hw)])}" '
              'fill="#FFF" stroke="#FFF" stroke-width="0.01"/>')


def icon_program(s):
    c = Canvas(s)
    film_frame(c, s, GLOW, play=False)
    if s <= 16:
        # Too small for the circling arrows: one plain arrow says "into".
        c.shape(circle(11, 11, 5), BLUE, halo=1, shine=False)
        c.raw(f'<path d="{arrow_right(7, 14, 11, 3, 3, 1)}" fill="#FFF"/>')
        return c
    if s == 32:
        c.shape(circle(23, 23, 8.5), BLUE, halo=1)
        cycle_arrows(c, 23, 23, 4.6, 2)
        return c
    k = s / 48
    cx, cy, r = 35 * k, 35 * k, 11 * k
    c.shape(circle(cx, cy, r), BLUE, halo=1.5 * k)
    cycle_arrows(c, cx, cy, r * 0.56, 2.3 * k)
    return c


def icon_convert(s):
    c = Canvas(s)
    film_frame(c, s, SKY)
    if s == 32:
        d = arrow_right(15, 30.5, 23, 7, 7, 3)
    else:
        k = s / 48
        d = arrow_right(23 * k, 45.5 * k, 34.5 * k, 10.5 * k, 10.5 * k, 4.5 * k)
    c.shape(d, ORANGE, halo=max(1.0, 1.5 * s / 48))
    return c


def icon_add(s):
    c = Canvas(s)
    film_frame(c, s, SKY)
    if s == 32:
        d = plus_shape(24, 23, 7, 6)
    else:
        k = s / 48
        d = plus_shape(35.5 * k, 34.5 * k, 10.5 * k, 8 * k)
    c.shape(d, GREEN, halo=max(1.0, 1.5 * s / 48))
    return c


def icon_settings(s):
    c = Canvas(s)
    k = s / 48
    # Whole-pixel centre so the upright and level teeth have crisp edges.
    cx, cy = round(24 * k), round(23 * k)
    outer = gear(cx, cy, 21 * k, 16 * k, 8)
    hole = circle(cx, cy, 7 * k)
    # The hole is cut with even-odd filling so the button face shows through.
    d = outer + hole
    c.shadow(d, evenodd=True)
    c.raw(f'<path d="{d}" fill-rule="evenodd" fill="{c.vgrad(STEEL[:2])}"/>')
    clip = c._id('c')
    c.defs.append(f'<clipPath id="{clip}"><path d="{d}" clip-rule="evenodd"/></clipPath>')
    lw = c.line
    c.raw(f'<path d="{d}" fill="none" stroke="#FFF" stroke-opacity="0.5" stroke-width="{f(2 * lw)}" '
          f'transform="translate(0,{f(lw)})" clip-path="url(#{clip})"/>')
    c.raw(f'<path d="{d}" fill="none" stroke="{STEEL[2]}" stroke-width="{f(2 * lw)}" '
          f'clip-path="url(#{clip})"/>')
    # A blue hub ring ties the gear to the rest of the set.
    ring_o, ring_i = 12 * k, 7 * k
    ring = circle(cx, cy, ring_o) + circle(cx, cy, ring_i)
    c.raw(f'<path d="{ring}" fill-rule="evenodd" fill="{c.vgrad(BLUE[:2])}"/>')
    c.raw(f'<path d="{circle(cx, cy, ring_o - lw / 2)}" fill="none" stroke="{BLUE[2]}" '
          f'stroke-width="{f(lw)}"/>')
    c.raw(f'<path d="{circle(cx, cy, ring_i + lw / 2)}" fill="none" stroke="{STEEL[2]}" '
          f'stroke-width="{f(lw)}"/>')
    return c


def icon_help(s):
    c = Canvas(s)
    k = s / 48
    cx, cy, r = 24 * k, 23 * k, 20.5 * k
    c.shape(circle(cx, cy, r), BLUE)
    # The question mark is drawn, not set in a font, so it looks the same everywhere.
    q = (f'M{f(18 * k)},{f(17.5 * k)}C{f(18 * k)},{f(13.5 * k)} {f(20.8 * k)},{f(11 * k)} '
         f'{f(24.2 * k)},{f(11 * k)}C{f(27.8 * k)},{f(11 * k)} {f(30.5 * k)},{f(13.4 * k)} '
         f'{f(30.5 * k)},{f(16.8 * k)}C{f(30.5 * k)},{f(20.4 * k)} {f(27.6 * k)},{f(21.6 * k)} '
         f'{f(25.8 * k)},{f(23 * k)}C{f(24.6 * k)},{f(24 * k)} {f(24.2 * k)},{f(25 * k)} '
         f'{f(24.2 * k)},{f(27 * k)}')
    w = 5 * k
    c.raw(f'<path d="{q}" fill="none" stroke="{BLUE[2]}" stroke-opacity="0.35" stroke-width="{f(w)}" '
          f'stroke-linecap="round" transform="translate(0,{f(k)})"/>')
    c.raw(f'<path d="{circle(24.2 * k, 34 * k, 3.1 * k)}" fill="{BLUE[2]}" fill-opacity="0.35" '
          f'transform="translate(0,{f(k)})"/>')
    c.raw(f'<path d="{q}" fill="none" stroke="#FFF" stroke-width="{f(w)}" stroke-linecap="round"/>')
    c.raw(f'<path d="{circle(24.2 * k, 34 * k, 3.1 * k)}" fill="#FFF"/>')
    return c


def small_glyph(kind, s):
    """The side buttons: plus, minus, up, down, on whole pixels at 16 and 24."""
    c = Canvas(s)
    if s == 16:
        shapes = {
            'plus': (plus_shape(8, 8, 6, 4), GREEN),
            'minus': (rrect(2, 6, 14, 10), RED),
            'up': (arrow_up(8, 1.5, 14, 6.5, 6.5, 2.5), BLUE),
        }
    else:
        shapes = {
            'plus': (plus_shape(12, 12, 9, 6), GREEN),
            'minus': (rrect(3, 9, 21, 15, 1), RED),
            'up': (arrow_up(12, 2.5, 21, 9.5, 9.5, 3.5), BLUE),
        }
    d, colours = shapes[kind]
    c.shape(d, colours)
    return c


def poly_flip(d, s):
    out = []
    for part in d[1:-1].split('L'):
        x, y = part.split(',')
        out.append((float(x), s - float(y)))
    return poly(out)


def icon_small(kind):
    def make(s):
        if kind == 'down':
            # Drawn directly so the light top edge and the shadow fall the right way.
            c = Canvas(s)
            if s == 16:
                d = poly_flip(arrow_up(8, 1.5, 14, 6.5, 6.5, 2.5), 16)
            else:
                d = poly_flip(arrow_up(12, 2.5, 21, 9.5, 9.5, 3.5), 24)
            c.shape(d, BLUE)
            return c
        return small_glyph(kind, s)
    return make


# --- Tip of the Day bulb ---------------------------------------------------------

def bitmap_tip():
    c = Canvas(40, 53)
    c.raw('<rect width="40" height="53" fill="#FFF"/>')
    # Lowered a little so the top ray clears the edge and the base sits mid-height.
    c.raw('<g transform="translate(0,2)">')
    cx, cy, r = 20, 19, 12
    for ang in (-150, -120, -90, -60, -30, 180, 0):
        a = math.radians(ang)
        r0, r1 = r + 2.8, r + 6.2
        c.raw(f'<path d="M{f(cx + r0 * math.cos(a))},{f(cy + r0 * math.sin(a))}'
              f'L{f(cx + r1 * math.cos(a))},{f(cy + r1 * math.sin(a))}" stroke="#F6B400" '
              'stroke-width="2" stroke-linecap="round"/>')
    glass = (f'M14.5,36C14.5,30.5 8,27.5 8,{f(cy)}A{r},{r} 0 0 1 32,{f(cy)}'
             f'C32,27.5 25.5,30.5 25.5,36Z')
    fill = c.rgrad([(0, '#FFFFFF'), (0.25, '#FFF7B0'), (0.7, '#FFD83A'), (1, '#F2A900')],
                   16, 14, 19)
    c.raw(f'<path d="{glass}" fill="{fill}"/>')
    # The filament: a small loop that glows warmer than the glass.
    c.raw('<path d="M17.5,35.5V29L16.5,25.5M22.5,35.5V29L23.5,25.5M16.5,25.5Q18,23 20,25.5'
          'Q22,23 23.5,25.5" fill="none" stroke="#D9820A" stroke-width="1" stroke-linejoin="round"/>')
    c.raw(f'<path d="{glass}" fill="none" stroke="#9A6A00" stroke-width="1"/>')
    c.raw('<path d="M12.5,15.5A8,8 0 0 1 17.5,10" fill="none" stroke="#FFF" stroke-width="2" '
          'stroke-linecap="round"/>')
    # Screw base: alternating bands read as a thread.
    for i, y in enumerate((36, 39, 42)):
        c.raw(f'<path d="{rrect(13.5, y + 0.5, 26.5, y + 3.5, 1)}" fill="{("#C9D3DA", "#9AAAB6", "#C9D3DA")[i]}" '
              'stroke="#4E5D68" stroke-width="1"/>')
    c.raw(f'<path d="{poly([(16.5, 45.5), (23.5, 45.5), (22, 48.5), (18, 48.5)])}" fill="#3C4852" '
          'stroke="#2B343B" stroke-width="1" stroke-linejoin="round"/>')
    c.raw('</g>')
    return c


# --- Output ----------------------------------------------------------------------

ICONS = [
    ('icon-128', icon_program, (16, 32, 48, 256)),
    ('icon-162', icon_convert, (32, 48)),
    ('icon-165', icon_settings, (32, 48)),
    ('icon-160', icon_add, (32, 48)),
    ('icon-150', icon_help, (32, 48)),
    ('icon-145', icon_small('plus'), (16, 24)),
    ('icon-146', icon_small('minus'), (16, 24)),
    ('icon-147', icon_small('up'), (16, 24)),
    ('icon-148', icon_small('down'), (16, 24)),
]


def render(canvas, path, tmp):
    svg = os.path.join(tmp, os.path.basename(path) + '.svg')
    with open(svg, 'w') as out:
        out.write(canvas.svg())
    subprocess.run(['rsvg-convert', '-w', str(canvas.w), '-h', str(canvas.h), '-o', path, svg],
                   check=True)
    return svg


def to_palette16(path):
    """Flattens onto white and keeps at most 16 colours, written as a 4-bit PNG."""
    from PIL import Image
    im = Image.open(path).convert('RGBA')
    flat = Image.new('RGB', im.size, (255, 255, 255))
    flat.paste(im, mask=im.split()[3])
    try:
        pal = flat.quantize(colors=16, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.NONE)
    except ValueError:
        # Pillow built without libimagequant: median cut with a few k-means passes comes close.
        pal = flat.quantize(colors=16, method=Image.Quantize.MEDIANCUT, kmeans=3,
                            dither=Image.Dither.NONE)
    # The panel behind is white, so the background must stay exactly white.
    colours = pal.getpalette()[:48]
    bg = pal.getpixel((0, 0))
    colours[bg * 3:bg * 3 + 3] = [255, 255, 255]
    pal.putpalette(colours)
    pal.save(path, bits=4, optimize=True)


def optimise(path):
    if shutil.which('optipng'):
        subprocess.run(['optipng', '-quiet', '-o7', '-strip', 'all', path], check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--out', default=os.path.normpath(os.path.join(here, '..', '..', 'res', 'artwork')))
    ap.add_argument('--keep-svg', metavar='DIR', help='also leave the SVG sources in DIR')
    args = ap.parse_args()
    if not shutil.which('rsvg-convert'):
        sys.exit('make_artwork: rsvg-convert is needed (apt package librsvg2-bin)')
    try:
        import PIL  # noqa: F401  (only the 16-colour bitmap needs it)
    except ImportError:
        sys.exit('make_artwork: Pillow is needed (apt package python3-pil; run with /usr/bin/python3)')
    if not shutil.which('optipng'):
        print('make_artwork: optipng not found, files are left unoptimised', file=sys.stderr)
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        written = []
        for name, draw, sizes in ICONS:
            for s in sizes:
                path = os.path.join(args.out, f'{name}-{s}.png')
                render(draw(s), path, tmp)
                written.append(path)
        path = os.path.join(args.out, 'bitmap-138.png')
        render(bitmap_tip(), path, tmp)
        to_palette16(path)
        written.append(path)
        for path in written:
            optimise(path)
        if args.keep_svg:
            os.makedirs(args.keep_svg, exist_ok=True)
            for name in os.listdir(tmp):
                shutil.copy(os.path.join(tmp, name), args.keep_svg)
    for path in written:
        print(f'{os.path.getsize(path):6d}  {os.path.relpath(path)}')


if __name__ == '__main__':
    main()
