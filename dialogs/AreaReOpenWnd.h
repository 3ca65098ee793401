// Edit Area: asks whether the selected run of an area's vertices reopens the
// outline there or is deleted.
#pragma once

#include "windowframework/DefaultWindowClass.h"

class AreaReOpenWnd : public DefaultWindowClass {
public:
    static constexpr WORD Template = 141;
    static constexpr int Reopen = 6;
    static constexpr int Delete = 7;

    explicit AreaReOpenWnd(LPCWSTR caption = u"Edit Area");
    ~AreaReOpenWnd() override;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;

    // Read after the run: Reopen, Delete or IDCANCEL (also when the dialog
    // could not be shown).
    std::int32_t result;
};
