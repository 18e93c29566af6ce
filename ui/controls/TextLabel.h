// A static text that paints in a heavy Arial of its own and the window-text
// colour over a button-face background, whatever the dialog's font and
// colours are. The colours are those of the moment the label is made.
#pragma once

#include "framework/CBrush.h"
#include "framework/CFont.h"
#include "framework/CStatic.h"

class TextLabel : public CStatic {
public:
    TextLabel();
    ~TextLabel() override;

    static const MessageMap* messageMap();
    const MessageMap* GetMessageMap() const override { return messageMap(); }

    COLORREF GetTextColour() const { return textColour; }
    HBRUSH GetBackgroundBrush() const { return backgroundBrush; }
    HFONT GetLabelFont() const { return labelFont; }

    static constexpr LONG FontHeight = 14;
    // Heavier than bold (700) and heavy (900) alike.
    static constexpr LONG FontWeight = 956;

private:
    HBRUSH onCtlColor(CDC* dc, UINT ctlType);

    COLORREF textColour;
    HBRUSH backgroundBrush;
    LOGFONTA fontDescription {};
    CFont labelFont;
};
