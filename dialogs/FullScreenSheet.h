// A property sheet of the program: once made it fills the screen with the
// input panel lowered and attaches its pages; help opens the help file at
// its main contents.
#pragma once

#include "windowframework/PropsheetWindowClass.h"

class FullScreenSheet : public PropsheetWindowClass {
public:
    // The caption is not owned (a literal).
    explicit FullScreenSheet(LPCWSTR caption) : PropsheetWindowClass(caption) {}

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
};
