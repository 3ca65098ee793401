// A test dialog template and procedure whose behaviour each test fills in,
// and a fixture that clears the modal script afterwards.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dialog.h"

constexpr int TestDialogId = 500;
constexpr int NameEdit = 101;
constexpr int NumberEdit = 102;
constexpr int RememberCheck = 103;
constexpr int LeftRadio = 104;
constexpr int RightRadio = 105;
constexpr int MoreButton = 106;

// Returned by value, so a test can add styles or items to its own copy. The order of the items is
// the Tab order the tests count on: name, number, Remember, Left, OK, Cancel, More. Right has no
// WS_TABSTOP and is skipped. WS_GROUP on Left opens the radio group and on OK closes it, so a new
// item placed between them would join the group.
inline DLGTEMPLATE TestTemplate()
{
    return DLGTEMPLATE{
        .caption = u"Test Dialog",
        .style = WS_POPUP | WS_CAPTION | DS_MODALFRAME,
        .x = 4,
        .y = 4,
        .cx = 150,
        .cy = 100,
        .items = {
            {.className = WC_STATIC, .text = u"Name:", .x = 4, .y = 6, .cx = 34, .cy = 8},
            {.className = WC_EDIT, .id = NameEdit, .style = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
             .x = 40, .y = 4, .cx = 80, .cy = 12},
            {.className = WC_EDIT, .id = NumberEdit, .style = WS_BORDER | WS_TABSTOP | ES_NUMBER,
             .x = 40, .y = 20, .cx = 40, .cy = 12},
            {.className = WC_BUTTON, .text = u"Remember", .id = RememberCheck,
             .style = BS_AUTOCHECKBOX | WS_TABSTOP, .x = 4, .y = 36, .cx = 70, .cy = 10},
            {.className = WC_BUTTON, .text = u"Side", .style = BS_GROUPBOX, .x = 4, .y = 48, .cx = 100, .cy = 26},
            {.className = WC_BUTTON, .text = u"Left", .id = LeftRadio,
             .style = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, .x = 10, .y = 58, .cx = 40, .cy = 10},
            {.className = WC_BUTTON, .text = u"Right", .id = RightRadio, .style = BS_AUTORADIOBUTTON,
             .x = 56, .y = 58, .cx = 40, .cy = 10},
            {.className = WC_BUTTON, .text = u"OK", .id = IDOK, .style = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
             .x = 6, .y = 80, .cx = 40, .cy = 14},
            {.className = WC_BUTTON, .text = u"Cancel", .id = IDCANCEL, .style = BS_PUSHBUTTON | WS_TABSTOP,
             .x = 52, .y = 80, .cx = 40, .cy = 14},
            {.className = WC_BUTTON, .text = u"More", .id = MoreButton, .style = BS_PUSHBUTTON | WS_TABSTOP,
             .x = 98, .y = 80, .cx = 40, .cy = 14},
        }};
}

// What the test dialog's procedure does, and what it saw.
struct DialogRecord {
    using Handler = std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)>;
    // Asked before the default handling. An empty optional passes the message on; any value, even
    // FALSE, is the final answer.
    Handler handler;
    std::vector<std::pair<int, WORD>> commands; // id, code
    // This and the fields below are filled only when IDOK arrives; after a cancel they keep their
    // initial values.
    std::u16string name;
    UINT number = 0;
    BOOL numberOk = FALSE;
    UINT remember = 0;
    UINT left = 0;
};

// Links a test to the dialog's callback. Procedure is static and gets no fixture pointer, so it
// finds the current test's data through record, which points at seen from SetUp to TearDown.
class DialogFixture : public ::testing::Test {
public:
    static inline DialogRecord* record = nullptr;

    void SetUp() override { record = &seen; }
    // Messages still queued are removed without being dispatched, so a leftover key or quit cannot
    // reach the next test's loop.
    void TearDown() override
    {
        SetModalScript(nullptr);
        record = nullptr;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // Ends with IDOK after reading the items, with IDCANCEL as asked.
    static INT_PTR Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
    {
        DialogRecord* r = record;
        if (!r)
            return FALSE;
        // The condition tests whether the optional holds a value, not whether that value is
        // nonzero.
        if (r->handler)
            if (std::optional<INT_PTR> result = r->handler(dialog, message, wParam, lParam))
                return *result;
        if (message == WM_INITDIALOG) {
            SetDlgItemTextW(dialog, NameEdit, u"Ann");
            SetDlgItemInt(dialog, NumberEdit, 7, FALSE);
            CheckRadioButton(dialog, LeftRadio, RightRadio, LeftRadio);
            // TRUE leaves the initial focus to the dialog, which gives it to the first tab stop,
            // the name edit.
            return TRUE;
        }
        if (message != WM_COMMAND)
            return FALSE;
        const int id = LOWORD(wParam);
        r->commands.emplace_back(id, HIWORD(wParam));
        if (id == IDOK) {
            WCHAR name[64];
            // The items are read before EndDialog, while their windows still exist.
            GetDlgItemTextW(dialog, NameEdit, name, 64);
            r->name = name;
            r->number = GetDlgItemInt(dialog, NumberEdit, &r->numberOk, FALSE);
            r->remember = IsDlgButtonChecked(dialog, RememberCheck);
            r->left = IsDlgButtonChecked(dialog, LeftRadio);
        }
        if (id == IDOK || id == IDCANCEL)
            EndDialog(dialog, id);
        return TRUE;
    }

    // Gives a key as the user types it, and lets the dialog take it.
    static void Key(HWND dialog, BYTE key, BOOL down)
    {
        InjectKey(key, down);
        MSG message;
        // Runs until the queue is empty, so the key's effects are complete when this returns. The
        // dialog is offered each message first, because Tab, Enter and Escape act as dialog keys
        // there; only what it declines is translated and dispatched here.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageW(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
    }
    static void Press(HWND dialog, BYTE key)
    {
        Key(dialog, key, TRUE);
        Key(dialog, key, FALSE);
    }

    INT_PTR Run(HWND owner = nullptr)
    {
        // A local template is enough, as the modal call returns only after the dialog has ended. A
        // handler may call this again to nest a dialog.
        const DLGTEMPLATE dialog = TestTemplate();
        return DialogBoxIndirectParamW(nullptr, &dialog, owner, &Procedure, 0);
    }

    DialogRecord seen;
};
