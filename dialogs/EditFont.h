// The font of a selection's texts, or of the Text Library's text: the page
// "Font" of the selection sheet, and the same page run on its own as the
// modal dialog "Font".
#pragma once

#include <cstdint>

#include "dialogs/FontControls.h"
#include "dialogs/SheetPage.h"
#include "styles/StyleRecords.h"

struct ComponentBlock;

class EditFont : public SheetPage {
public:
    static constexpr WORD Template = 112;

    // Edits the record, whose escapement becomes 0 so that the sample shows
    // the font upright; the caller puts back each text's own. The block's
    // drawing lists the families and converts the size.
    EditFont(FontRecord* font, ComponentBlock* block, std::int32_t pageIndex, LPCWSTR caption);

protected:
    void Initialise(HWND hwnd) override { controls.Initialise(hwnd); }
    bool Command(HWND hwnd, int id, WORD code) override { return controls.Command(instance, hwnd, id, code); }
    LRESULT StaticColour(HDC dc, HWND control) override { return controls.StaticColour(control, dc); }
    void Release() override { controls.Release(Window()); }

    FontControls controls;
};

// "Font" as a modal dialog (true to its template's caption). OK and Cancel
// let go of what the page built and end the dialog with their id; OK also
// marks it applied.
class FontWindow : public EditFont {
public:
    FontWindow(FontRecord* font, ComponentBlock* block, std::int32_t pageIndex, LPCWSTR caption);

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;
};
