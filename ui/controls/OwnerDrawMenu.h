// A menu whose items the program draws: a template's popups become
// owner-drawn items backed by records of our own, drawn in the classic look
// or, on a themed XP desktop, in the flat look with an image bar.
#pragma once

#include "framework/CMenu.h"
#include "ui/controls/OwnerMenuItem.h"

#include <memory>
#include <string>
#include <vector>

class OwnerDrawMenu : public CMenu {
public:
    // Which look DrawItem and MeasureItem use; System asks the desktop.
    enum class Look { System, Classic, Flat };

    OwnerDrawMenu();
    ~OwnerDrawMenu() override;

    BOOL LoadFromResource(UINT resourceId);
    BOOL AppendOwnerItem(const std::u16string& text, UINT flags, UINT_PTR commandId, int iconResource = -1);
    BOOL ReplaceOwnerItem(UINT position, UINT flags, UINT_PTR commandId, LPCSTR text);
    // Hides the framework's: submenus and records go too.
    virtual BOOL DestroyMenu();

    void MeasureItem(MEASUREITEMSTRUCT* item) override;
    void DrawItem(DRAWITEMSTRUCT* item) override;

    void AlignShortcutColumn();
    void ResyncItems();

    // The WM_MENUCHAR answer for a popup of ours: position and MNC_EXECUTE,
    // or 0.
    static LRESULT FindMnemonic(UINT character, UINT flags, CMenu* menu);
    static bool IsRegisteredSubmenu(HMENU menu);

    // Caption of the record at a position, or of the item with that
    // command anywhere below this menu; false when there is none.
    bool GetItemText(UINT position, std::u16string& text) const;
    bool GetCommandText(UINT_PTR commandId, std::u16string& text) const;

    int RecordCount() const { return static_cast<int>(items_.size()); }
    const OwnerMenuItem* Record(int index) const;
    bool IsLoaded() const { return loaded_; }

    // Pins the look regardless of the desktop (the tests draw both).
    void SetLook(Look look);
    Look GetLook() const { return look_; }
    bool IsFlat() const;

    // The desktop's own choice, fixed for the process.
    static bool UseFlatStyle();
    static bool UseFlatStyleFor(int generation, bool classicTheme);
    static bool IsClassicThemeActive();
    // Reads the theme from the registry store every time.
    static bool ReadClassicTheme();
    static bool IsClassicThemeName(const char* themeFile);
    static COLORREF Lighten(COLORREF colour, double factor);

    static constexpr int iconX = 16;
    static constexpr int iconY = 15;

private:
    int Pad() const;
    bool AppendLevel(const std::vector<lumo::MenuTemplateItem>& level);
    void MakeTopLevelPlain();
    void ReapplyTopLevelTexts();
    OwnerMenuItem* FindRecord(ULONG_PTR data) const;
    // The menu at or below this one whose record that is, or null.
    OwnerDrawMenu* HolderOf(ULONG_PTR data);
    std::u16string SystemCaption(int position) const;
    void DrawClassic(const DRAWITEMSTRUCT& item, const OwnerMenuItem& record) const;
    void DrawFlat(const DRAWITEMSTRUCT& item, const OwnerMenuItem& record) const;
    void DrawItemText(HDC dc, const RECT& textRect, const OwnerMenuItem& record) const;
    bool DrawImage(HDC dc, const OwnerMenuItem& record, int slot, int x, int y) const;
    bool HasImage(const OwnerMenuItem& record) const;
    bool Has3DImage(const OwnerMenuItem& record) const;
    HBITMAP ImageBitmap(const OwnerMenuItem& record) const;
    bool CheckImagesApply(bool selected) const;

    // The records the menu's items point at, in item order.
    std::vector<std::unique_ptr<OwnerMenuItem>> items_;
    std::vector<HMENU> submenus_;
    // The submenus made from a template.
    std::vector<std::unique_ptr<OwnerDrawMenu>> ownedSubmenus_;
    COLORREF maskColour_ = RGB(192, 192, 192);
    bool useMaskColour_ = false;
    HIMAGELIST checkImages_ = nullptr;
    bool checkImagesShared_ = false;
    int selectedCheck_ = -1;
    int unselectedCheck_ = -1;
    bool loaded_ = false;
    Look look_ = Look::System;
};
