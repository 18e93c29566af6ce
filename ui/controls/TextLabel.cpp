/*
 * Builds the label's look once: a font from FontHeight, FontWeight and Arial, plus the window-text
 * colour and a button-face brush. The reflected colour message for the static selects that font,
 * the colour and transparent text, and returns the brush.
 */
#include "ui/controls/TextLabel.h"

#include "framework/CDC.h"

#include <cstring>

TextLabel::TextLabel()
    : textColour(GetSysColor(COLOR_WINDOWTEXT))
    , backgroundBrush(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)))
{
    fontDescription.lfHeight = FontHeight;
    fontDescription.lfWeight = FontWeight;
    fontDescription.lfCharSet = DEFAULT_CHARSET;
    // Copying at most LF_FACESIZE - 1 characters leaves the final byte of the zeroed description
    // as the terminator.
    std::strncpy(fontDescription.lfFaceName, "Arial", LF_FACESIZE - 1);
    labelFont.CreateFontIndirect(&fontDescription);
}

TextLabel::~TextLabel()
{
    if (backgroundBrush)
        DeleteObject(backgroundBrush);
}

const MessageMap* TextLabel::messageMap()
{
    static constexpr MessageMapEntry entries[] = {
        On::ReflectedCtlColor<&TextLabel::onCtlColor>(),
    };
    static constexpr MessageMap map {&CStatic::messageMap, entries};
    return &map;
}

HBRUSH TextLabel::onCtlColor(CDC* dc, UINT ctlType)
{
    if (ctlType == CTLCOLOR_STATIC) {
        dc->SelectObject(&labelFont);
        dc->SetTextColor(textColour);
        dc->SetBkMode(TRANSPARENT);
    }
    // The brush is returned for every control type; the label owns it and deletes it on
    // destruction.
    return backgroundBrush;
}
