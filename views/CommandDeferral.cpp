/*
 * Counts the calls under way in depth_ and queues commands until that count is back at zero. Keep
 * stores a command and cancels the modal windows; the Leave that reaches zero posts a release
 * message; Release runs one command, and the end of the entry around it posts the message for the
 * next. releasePosted_ keeps a second message from being posted while one is in flight.
 */
#include "views/CommandDeferral.h"

#include <string_view>

#include "platform/dialog.h"
#include "platform/menu.h"

namespace {

bool IsDialog(HWND window)
{
    WCHAR name[16]{};
    GetClassNameW(window, name, 16);
    return std::u16string_view(name) == WC_DIALOG;
}

// A message box tells or asks the user something: it is theirs to close,
// unless it offers Cancel.
bool MayCancel(HWND dialog)
{
    return !GetDlgItem(dialog, IDC_MESSAGEBOX_TEXT) || GetDlgItem(dialog, IDCANCEL);
}

bool IsOwnedBy(HWND window, HWND owner)
{
    for (HWND above = GetWindow(window, GW_OWNER); above; above = GetWindow(above, GW_OWNER))
        if (above == owner)
            return true;
    return false;
}

} // namespace

// nested_ is set before the body raises depth_, so the outermost entry reads 0 and is not nested.
CommandDeferral::Entry::Entry(CommandDeferral& deferral) : deferral_(deferral), nested_(deferral.depth_ > 0)
{
    ++deferral_.depth_;
}

CommandDeferral::Entry::~Entry() { deferral_.Leave(); }

CommandDeferral::CommandDeferral() : releaseMessage_(RegisterWindowMessageW(u"VelumarKeptCommand")) {}

void CommandDeferral::Keep(std::function<void()> command)
{
    kept_.push_back(std::move(command));
    CancelModalWindows();
}

void CommandDeferral::Release(const Entry& entry)
{
    releasePosted_ = false;
    if (entry.Nested()) {
        CancelModalWindows();
        return;
    }
    if (kept_.empty())
        return;
    // The command leaves the queue before it runs: it may start a message loop in which Keep
    // appends another.
    const std::function<void()> command = std::move(kept_.front());
    kept_.pop_front();
    command();
}

void CommandDeferral::Leave()
{
    if (--depth_ > 0 || kept_.empty() || releasePosted_ || !IsWindow(frame_))
        return;
    // A post that fails leaves the flag false, so a later Leave tries again.
    releasePosted_ = PostMessageW(frame_, releaseMessage_, 0, 0) != FALSE;
}

// Pop-up menus close; dialogs and sheets take the Cancel command, as from
// Esc.
void CommandDeferral::CancelModalWindows() const
{
    if (!IsWindow(frame_))
        return;
    EndMenu();
    for (HWND window = GetWindow(frame_, GW_HWNDFIRST); window; window = GetWindow(window, GW_HWNDNEXT))
        if (IsDialog(window) && IsOwnedBy(window, frame_) && MayCancel(window))
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
}
