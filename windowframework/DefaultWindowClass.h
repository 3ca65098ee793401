// The window framework: every window, modal dialog, property page and
// property sheet of the system is an object of this family. The objects
// keep no procedures of their own; the shared procedures (SharedProcedures.h)
// hand each message to the registered objects that claim its window.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The empty root of the family.
class WindowBaseClass {
public:
    virtual ~WindowBaseClass() = default;

protected:
    WindowBaseClass() = default;
};

// How an unbound object recognises its window on the window's first message.
enum MatchMode : std::int32_t {
    ByCaption = 0,      // a dialog or sheet by its caption
    ByPropertyPage = 1, // a page by its sheet and the focused tab
    ByCreateStruct = 2, // a window by its class and window name
};

class DefaultWindowClass : public WindowBaseClass {
public:
    // The caption is not owned (a literal); null means none. Registers the
    // object.
    DefaultWindowClass(LPCWSTR caption, std::int32_t matchMode);
    DefaultWindowClass(const DefaultWindowClass&) = delete;
    DefaultWindowClass& operator=(const DefaultWindowClass&) = delete;
    // Unregisters the object; the bound window is left as it is.
    ~DefaultWindowClass() override;

    // True when the object is bound to the window, or, while unbound,
    // recognises it on WM_CREATE or WM_INITDIALOG and binds to it. Not
    // overridable: the registry looks unbound objects up for those two
    // messages only.
    virtual bool MatchWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) final;
    // The object's whole window or dialog procedure.
    virtual LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual std::int32_t Open(HWND parent) = 0;
    // False when already bound; otherwise Open's success.
    virtual bool Create(HINSTANCE moduleInstance, HWND parent);
    // Destroys the bound window and unbinds; false when there is none.
    virtual bool Destroy();
    virtual std::int32_t SetMatchMode(std::int32_t mode);
    virtual std::int32_t SetMatchParent(std::int32_t index, HWND parent);
    virtual bool MatchCreateStruct(WPARAM wParam, LPARAM lParam);

    HWND Window() const { return window; }
    // The only messages on which an unbound object may recognise its window.
    static bool UnboundMayClaim(UINT message) { return message == WM_CREATE || message == WM_INITDIALOG; }

protected:
    // A modal dialog's Open: runs the dialog template of that number in the
    // object's module with SharedDialogProc and returns the dialog's result;
    // 0 when the module has no such template. The template's caption must
    // be the object's.
    std::int32_t RunDialogResource(WORD templateNumber, HWND parent);
    // Binds (or with null unbinds) the object; the registry follows.
    void SetWindow(HWND hwnd);

    LPCWSTR caption;
    HINSTANCE instance = nullptr;

private:
    bool CaptionMatches(HWND hwnd) const;
    bool IsFocusedPage(HWND hwnd) const;

    HWND window = nullptr;

protected:
    std::int32_t matchMode;
    HWND expectedParent = nullptr;
    std::int32_t pageIndex = 0;
};
