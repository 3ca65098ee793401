// What the dialog manager keeps per dialog window, and helpers shared by
// its parts.
#pragma once

#include <memory>
#include <vector>

#include "platform/dialog.h"

namespace dialog {

struct DialogState {
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    int defaultId = IDOK;
    bool hasDefault = false;
    HWND lastFocus = nullptr;
    HFONT font = nullptr;
    int captionHeight = 0;
    SIZE baseUnits{6, 13};
};

// The dialog template of that name in the module; null when there is none.
const DLGTEMPLATE* FindTemplate(HINSTANCE instance, LPCWSTR name);
// Null for a window that is not a dialog (any more).
std::shared_ptr<DialogState> StateOf(HWND dialog);
void Forget(HWND dialog);

// The dialog's items in tab order (the order they were made in).
std::vector<HWND> ItemsInOrder(HWND dialog);
// The items of the control's group (WS_GROUP starts one), in tab order.
std::vector<HWND> GroupOf(HWND dialog, HWND control);
bool IsPushButton(HWND control);
// Asks the dialog's procedure itself and takes its answer either way: what
// it put in DWL_MSGRESULT while handling the message, or else what it
// returned.
LRESULT AnswerOf(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Puts the focus on an item as the keyboard does: an edit gets its whole
// text selected.
void FocusItem(HWND control);
bool HasModalScript();
// Registers the "Dialog" class (again harmless).
void RegisterDialogClass();
// What CommDlgExtendedError answers the calling thread next.
void SetCommonDialogError(DWORD error);

} // namespace dialog
