// Measuring and drawing the owner-drawn items, in both looks.
#include "ui/controls/OwnerDrawMenu.h"

#include "framework/CWnd.h"
#include "framework/CWinApp.h"
#include "ui/controls/BufferedMenuDC.h"
#include "ui/controls/MenuImages.h"
#include "ui/controls/OsGeneration.h"

#include <algorithm>

namespace {

// The menu font of the non-client metrics, selected for its lifetime.
class MenuFont {
public:
    // When select is false, the context is null or the metrics cannot be read, no font is made and
    // the context keeps the font it had.
    MenuFont(HDC dc, bool select = true) : dc_(dc)
    {
        NONCLIENTMETRICSA metrics {};
        metrics.cbSize = sizeof metrics;
        if (select && dc && SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            font_ = CreateFontIndirectA(&metrics.lfMenuFont);
        if (font_)
            old_ = SelectObject(dc_, font_);
    }
    ~MenuFont()
    {
        // The previous font goes back in before the created one is deleted, since a font still
        // selected into a context must not be deleted.
        if (old_)
            SelectObject(dc_, old_);
        if (font_)
            DeleteObject(font_);
    }
    MenuFont(const MenuFont&) = delete;
    MenuFont& operator=(const MenuFont&) = delete;

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// A context of the main window, or of the desktop before there is one.
class MeasuringDC {
public:
    // Uses the desktop while there is no main window or its handle is no longer a window; the
    // window is kept so the release pairs with the same window.
    MeasuringDC()
    {
        CWnd* main = AfxGetMainWnd();
        window_ = main && ::IsWindow(main->m_hWnd) ? main->m_hWnd : GetDesktopWindow();
        dc_ = GetDC(window_);
    }
    ~MeasuringDC()
    {
        if (dc_)
            ReleaseDC(window_, dc_);
    }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
};

// Measures the UTF-8 bytes with the ANSI call, as DrawItemText draws them, so widths agree; a null
// context gives a zero size.
SIZE textExtent(HDC dc, const std::u16string& text)
{
    SIZE size {0, 0};
    const std::string utf8 = OwnerMenuItem::ToUtf8(text);
    if (dc)
        GetTextExtentPoint32A(dc, utf8.c_str(), static_cast<int>(utf8.size()), &size);
    return size;
}

void fill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void frame(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

void edge(HDC dc, RECT rect, UINT kind, UINT sides)
{
    DrawEdge(dc, &rect, kind, sides);
}

// Seven strokes of three pixels, the tick of a checked item.
void drawCheckGlyph(HDC dc, int x, int y, COLORREF colour)
{
    // Column i covers rows starts[i] to starts[i] + 2, so the tick is seven pixels across and
    // seven down, lowest at the third column.
    static constexpr int starts[] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i)
        fill(dc, RECT {x + i, y + starts[i], x + i + 1, y + starts[i] + 3}, colour);
}

// A filled 6-by-6 circle; pen and brush are deselected before they are deleted.
void drawRadioDot(HDC dc, int x, int y, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Ellipse(dc, x, y, x + 6, y + 6);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// glyphDx is the tick's inset in the box, 4 in the classic look and 5 in the flat one; the dot
// sits 5 right and 4 down in both.
void drawMark(HDC dc, const OwnerMenuItem& record, int boxLeft, int boxTop, int glyphDx, COLORREF colour)
{
    // MF_USECHECKBITMAPS marks an item whose check is a bullet.
    if (record.flags & MF_USECHECKBITMAPS)
        drawRadioDot(dc, boxLeft + 5, boxTop + 4, colour);
    else
        drawCheckGlyph(dc, boxLeft + glyphDx, boxTop + 4, colour);
}

} // namespace

// The margin around an image: MeasureItem adds it to the image height, and DrawFlat adds it to the
// image width to get the bar width.
int OwnerDrawMenu::Pad() const
{
    return IsFlat() ? 7 : 4;
}

// Pads each tabbed label with blanks until it is at least as wide as the widest label plus one
// blank, so shortcuts line up; labels without a tab count toward that width but stay unchanged.
void OwnerDrawMenu::AlignShortcutColumn()
{
    MeasuringDC context;
    MenuFont font(context.dc());
    int widest = 0;
    for (const auto& record : items_)
        widest = std::max(widest, static_cast<int>(textExtent(context.dc(), record->Label() + u" ").cx));
    for (const auto& record : items_) {
        const auto tab = record->text.find(u'\t');
        if (tab == std::u16string::npos)
            continue;
        // The same text as Label(); the tab and what follows are appended back unchanged after the
        // blanks.
        std::u16string label = record->text.substr(0, tab);
        // Bounded so that a font without a width for the blank cannot hang.
        for (int added = 0; added < 256 && textExtent(context.dc(), label).cx < widest; ++added)
            label += u' ';
        record->text = label + record->text.substr(tab);
    }
}

void OwnerDrawMenu::MeasureItem(MEASUREITEMSTRUCT* item)
{
    if (!item || item->CtlType != ODT_MENU)
        return;
    // Whoever holds the top menu may pass items of any level below it.
    OwnerDrawMenu* holder = HolderOf(item->itemData);
    if (holder && holder != this) {
        holder->MeasureItem(item);
        return;
    }
    const OwnerMenuItem* record = FindRecord(item->itemData);
    if (!record)
        return;
    const int pad = Pad();
    const int barHeight = GetSystemMetrics(SM_CYMENU);
    // A separator is half an item high, but never under half the menu bar; e.g. iconY 16 in the
    // flat look gives (16 + 7) / 2 = 11.
    if (record->IsSeparator()) {
        item->itemWidth = 0;
        item->itemHeight = static_cast<UINT>(std::max((iconY + pad) / 2, barHeight / 2));
        return;
    }
    MeasuringDC context;
    // The menu font is selected only from the Win95 generation on; before that the context's own
    // font measures the text.
    MenuFont font(context.dc(), OsGeneration::Current() >= OsGeneration::Win95);
    const SIZE text = textExtent(context.dc(), record->text);
    // Room for the image column and gaps: in the flat look the bar (iconX + pad) plus the 8 that
    // DrawFlat leaves before the text, in the classic look twice iconX plus one.
    const int extra = IsFlat() ? iconX + pad + 8 : 2 * iconX + 1;
    item->itemWidth = static_cast<UINT>(text.cx + extra);
    // The image plus its margin, but never lower than the menu bar.
    item->itemHeight = static_cast<UINT>(std::max(iconY + pad, barHeight));
}

void OwnerDrawMenu::DrawItem(DRAWITEMSTRUCT* item)
{
    if (!item || item->CtlType != ODT_MENU || !item->hDC)
        return;
    OwnerDrawMenu* holder = HolderOf(item->itemData);
    if (holder && holder != this) {
        holder->DrawItem(item);
        return;
    }
    const OwnerMenuItem* record = FindRecord(item->itemData);
    if (!record)
        return;
    // A palette display gets the classic look whichever look is set.
    const bool palette = (GetDeviceCaps(item->hDC, RASTERCAPS) & RC_PALETTE) != 0;
    if (palette || !IsFlat())
        DrawClassic(*item, *record);
    else
        DrawFlat(*item, *record);
}

bool OwnerDrawMenu::HasImage(const OwnerMenuItem& record) const
{
    // An item with ownImageMark set uses only its own list and has an image only if that list
    // exists; otherwise any shared index of zero or more counts.
    if (record.ownImageMark >= 0)
        return record.ownImages != nullptr;
    return record.sharedImageIndex >= 0;
}

bool OwnerDrawMenu::Has3DImage(const OwnerMenuItem& record) const
{
    // Three images in a row make an item three-dimensional, so variants 1 and 2 of DrawImage
    // exist; for the shared list the sign test runs first, so a negative index never reaches ids.
    if (record.ownImageMark >= 0)
        return record.ownImageIndex == 0 && ImageList_GetImageCount(record.ownImages) > 2;
    const auto& ids = MenuImages::SharedIds();
    const auto slot = static_cast<std::size_t>(record.sharedImageIndex);
    return record.sharedImageIndex >= 0 && slot + 2 < ids.size() && ids[slot + 1] == ids[slot] &&
           ids[slot + 2] == ids[slot];
}

// Variant 0 is the image, 1 its faded and 2 its shadow form.
bool OwnerDrawMenu::DrawImage(HDC dc, const OwnerMenuItem& record, int variant, int x, int y) const
{
    // The variant is added to the item's index, so the faded and shadow forms must follow the base
    // image in its list.
    if (record.ownImageMark >= 0)
        return ImageList_Draw(record.ownImages, record.ownImageIndex + variant, dc, x, y, ILD_TRANSPARENT);
    return ImageList_Draw(MenuImages::Shared(), record.sharedImageIndex + variant, dc, x, y, ILD_TRANSPARENT);
}

bool OwnerDrawMenu::CheckImagesApply(bool selected) const
{
    // Image 1 of checkImages_ is for a selected item and 0 for the rest; a zero count for the
    // current state turns them off.
    return checkImages_ && (selected ? selectedCheck_ : unselectedCheck_) > 0;
}

void OwnerDrawMenu::DrawItemText(HDC dc, const RECT& textRect, const OwnerMenuItem& record) const
{
    RECT rect = textRect;
    const std::string label = OwnerMenuItem::ToUtf8(record.Label());
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!record.HasTab())
        return;
    const std::string shortcut = OwnerMenuItem::ToUtf8(record.Shortcut());
    rect = textRect;
    // The shortcut is right-aligned iconX short of the right edge, while the label starts at the
    // left.
    rect.right -= iconX;
    DrawTextA(dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

void OwnerDrawMenu::DrawClassic(const DRAWITEMSTRUCT& item, const OwnerMenuItem& record) const
{
    HDC dc = item.hDC;
    const RECT r = item.rcItem;
    const int height = r.bottom - r.top;
    // A themed desktop only gets here on a palette display.
    const COLORREF background = GetSysColor(IsFlat() ? COLOR_BTNFACE : COLOR_MENU);
    if (record.IsSeparator()) {
        fill(dc, r, background);
        edge(dc, RECT {r.left, r.top + height / 2, r.right, r.bottom}, EDGE_ETCHED, BF_TOP);
        return;
    }
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool grayed = (item.itemState & ODS_GRAYED) != 0;
    const bool checked = (item.itemState & ODS_CHECKED) != 0;
    const bool hasImage = HasImage(record);
    const bool checkWithoutImage = checked && !hasImage;
    const bool frames = OsGeneration::Current() >= OsGeneration::Win95;

    COLORREF textColour = GetSysColor(COLOR_MENUTEXT);
    if (!selected) {
        fill(dc, r, background);
        frame(dc, r, background);
    } else {
        RECT selection = r;
        if (hasImage || checked) {
            // The image column keeps the menu's own colour.
            fill(dc, r, background);
            // The highlight starts iconX + 5 from the left, just past the image frame, which is
            // iconX + 4 wide.
            selection.left += iconX + 5;
        }
        fill(dc, selection, GetSysColor(COLOR_HIGHLIGHT));
        textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }

    // Centres the iconY + 4 high image frame; e.g. a 22-pixel item with iconY 16 gives (22 - 16 -
    // 4) / 2 = 1, and shorter items clamp to 0.
    const int dy = std::max(0, (height - iconY - 4) / 2);
    const int imageX = r.left + 2, imageY = r.top + dy + 2;
    const RECT imageFrame {r.left, r.top + dy, r.left + iconX + 4, r.top + dy + iconY + 4};
    // When checkImages_ is set but has no image for this state, none of these branches draws a
    // mark.
    if (checkWithoutImage && CheckImagesApply(selected)) {
        ImageList_Draw(checkImages_, selected ? 1 : 0, dc, imageX, imageY, ILD_TRANSPARENT);
    } else if (hasImage) {
        if (grayed) {
            HIMAGELIST list = record.ownImageMark >= 0 ? record.ownImages : MenuImages::Shared();
            const int index = record.ownImageMark >= 0 ? record.ownImageIndex : record.sharedImageIndex;
            // A disabled image is embossed against the menu colour, without an edge.
            MenuImages::DrawEmbossed(dc, list, index, imageX, imageY, background);
        } else {
            // A checked image sits on a lighter patch with a sunken edge; a selected, unchecked
            // one gets a raised edge. Edges are drawn only from Win95 on.
            if (checked && !selected)
                fill(dc, imageFrame, Lighten(background, 0.6));
            DrawImage(dc, record, 0, imageX, imageY);
            if (frames && (selected || checked))
                edge(dc, imageFrame, checked ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        }
    } else if (checkWithoutImage && !checkImages_) {
        const RECT box {r.left + 1, r.top + dy + 2, r.left + iconX + 1, r.top + dy + iconY + 2};
        fill(dc, box, selected ? background : Lighten(background, 0.6));
        if (frames)
            edge(dc, box, BDR_SUNKENOUTER, BF_RECT);
        drawMark(dc, record, box.left, box.top, 4, GetSysColor(COLOR_MENUTEXT));
    }

    // Text starts iconX + 9 from the left, one pixel higher than the item.
    const RECT textRect {r.left + iconX + 9, r.top - 1, r.right, r.bottom - 1};
    SetBkMode(dc, TRANSPARENT);
    // Disabled text is drawn twice for an engraved look: a highlight copy one pixel down and
    // right, then gray text over it; when selected, it takes the background colour over the
    // highlight.
    if (grayed && !selected) {
        RECT raised = textRect;
        OffsetRect(&raised, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawItemText(dc, raised, record);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else if (grayed) {
        SetTextColor(dc, background);
    } else {
        SetTextColor(dc, textColour);
    }
    DrawItemText(dc, textRect, record);
}

void OwnerDrawMenu::DrawFlat(const DRAWITEMSTRUCT& item, const OwnerMenuItem& record) const
{
    const RECT r = item.rcItem;
    const int height = r.bottom - r.top;
    const int pad = Pad();
    const int barWidth = iconX + pad;
    const COLORREF bar = GetSysColor(COLOR_BTNFACE);
    const COLORREF back = GetSysColor(COLOR_WINDOW);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF selectionFill = Lighten(highlight, 0.7);
    const COLORREF selectionFrame = highlight;

    // All drawing goes to the buffer's context, so the menu font is selected into that context.
    BufferedMenuDC buffer(item.hDC, r);
    HDC dc = buffer.dc();
    MenuFont font(dc);
    const RECT barRect {r.left, r.top, r.left + barWidth, r.bottom};
    if (record.IsSeparator()) {
        fill(dc, r, back);
        // The line starts pad beyond the bar, and the bar is painted over the full height so it
        // runs on unbroken.
        edge(dc, RECT {r.left + barWidth + pad, r.top + height / 2, r.right, r.bottom}, EDGE_ETCHED, BF_TOP);
        fill(dc, barRect, bar);
        frame(dc, barRect, bar);
        return;
    }
    const bool grayed = (item.itemState & ODS_GRAYED) != 0;
    // A disabled item never shows the selection in this look.
    const bool selected = (item.itemState & ODS_SELECTED) != 0 && !grayed;
    const bool checked = (item.itemState & ODS_CHECKED) != 0;
    const bool hasImage = HasImage(record);
    const bool checkWithoutImage = checked && !hasImage;

    if (selected) {
        fill(dc, r, selectionFill);
        frame(dc, r, selectionFrame);
    } else {
        // An unselected item repaints its part of the bar; a selected one covers the bar with the
        // selection.
        fill(dc, r, back);
        fill(dc, barRect, bar);
    }

    // Centres the image in the bar, rounding up; with pad 7 the image sits (7 + 1) / 2 = 4 pixels
    // in.
    const int imageX = r.left + std::max(0, (barWidth - iconX + 1) / 2);
    const int imageY = r.top + std::max(0, (height - iconY + 1) / 2);
    const RECT box {r.left + 1, r.top + 1, r.left + barWidth - 1, r.bottom - 1};
    if (checkWithoutImage && CheckImagesApply(selected)) {
        fill(dc, box, bar);
        ImageList_Draw(checkImages_, selected ? 1 : 0, dc, imageX, imageY, ILD_TRANSPARENT);
    } else if (hasImage) {
        const bool threeD = Has3DImage(record);
        if (grayed) {
            HIMAGELIST list = record.ownImageMark >= 0 ? record.ownImages : MenuImages::Shared();
            const int index = record.ownImageMark >= 0 ? record.ownImageIndex : record.sharedImageIndex;
            MenuImages::DrawEmbossed(dc, list, index, imageX, imageY, selected ? selectionFill : bar);
            if (selected)
                frame(dc, r, selectionFrame);
        } else if (selected) {
            fill(dc, box, selectionFill);
            // A checked image sits in a framed box, one pixel up and left; an unchecked 3D image
            // is lifted, its shadow one pixel down and right under it.
            if (checked) {
                frame(dc, box, selectionFrame);
                DrawImage(dc, record, 0, imageX - 1, imageY - 1);
            } else if (threeD) {
                DrawImage(dc, record, 2, imageX + 1, imageY + 1);
                DrawImage(dc, record, 0, imageX - 1, imageY - 1);
            } else {
                DrawImage(dc, record, 0, imageX, imageY);
            }
        } else if (checked) {
            fill(dc, box, Lighten(highlight, 0.85));
            frame(dc, box, highlight);
            DrawImage(dc, record, 0, imageX - 1, imageY - 1);
        } else {
            fill(dc, box, bar);
            // Unselected, a 3D item shows its faded form and other items their image.
            DrawImage(dc, record, threeD ? 1 : 0, imageX, imageY);
        }
    } else if (checkWithoutImage && !checkImages_) {
        // A 16-pixel square, centred in the bar and the item height the same way as the image.
        const int left = r.left + std::max(0, (barWidth - 16 + 1) / 2);
        const int top = r.top + std::max(0, (height - 16 + 1) / 2);
        const RECT check {left, top, left + 16, top + 16};
        fill(dc, check, Lighten(highlight, 0.85));
        frame(dc, check, highlight);
        drawMark(dc, record, check.left, check.top, 5, GetSysColor(COLOR_MENUTEXT));
    }

    // Text starts 8 beyond the bar, as MeasureItem allows for.
    const RECT textRect {r.left + barWidth + 8, r.top - 1, r.right, r.bottom - 1};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    DrawItemText(dc, textRect, record);
}
