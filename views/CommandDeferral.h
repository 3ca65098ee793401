// The document is never ended or replaced while a call into the program is
// under way further up the stack. A dialog, a message box, a pop-up menu, a
// file dialog or a send to a host runs a message loop there, and the code
// that started it (a launcher, an editor, the view) goes on with the
// document once the loop returns. Exit, New, Open, a second start's command
// line and a host's LoadSketch can arrive in such a loop: posted, by an
// accelerator or from another process.
//
// Every way into the program counts itself with an Entry: the frame's and
// the view's window procedures, a host's requests and the start-up steps
// before the message loop. A command that ends or replaces the document is
// carried out at once when its entry is the only one. Otherwise it is kept,
// the pop-up menus and the dialogs over the frame are cancelled as Esc
// cancels them, and once every entry has returned, release messages posted
// to the frame carry the kept commands out one at a time, in the order they
// came. A message box without Cancel stays until the user answers it.
#pragma once

#include <deque>
#include <functional>

#include "platform/window.h"

class CommandDeferral {
public:
    class Entry {
    public:
        explicit Entry(CommandDeferral& deferral);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

        // Another entry was under way when this one began: a loop further
        // up the stack took the message.
        bool Nested() const { return nested_; }

    private:
        CommandDeferral& deferral_;
        bool nested_;
    };

    CommandDeferral();

    // The frame: the modal windows over it are cancelled, and it receives
    // the release message.
    void Attach(HWND frame) { frame_ = frame; }
    UINT ReleaseMessage() const { return releaseMessage_; }

    // A menu over the frame runs its loop from outside the program's own
    // calls (the menu bar's): between its owner's enter and exit messages it
    // counts as a call under way.
    void EnterMenuLoop() { ++depth_; }
    void ExitMenuLoop() { Leave(); }

    // For when the calls under way have returned: a nested entry's command.
    void Keep(std::function<void()> command);
    // The release message came: the first kept command is carried out,
    // unless a loop took the message again (its modal windows are then
    // cancelled as well, and the release comes once more).
    void Release(const Entry& entry);

private:
    void Leave();
    void CancelModalWindows() const;

    HWND frame_ = nullptr;
    UINT releaseMessage_;
    int depth_ = 0;
    bool releasePosted_ = false;
    std::deque<std::function<void()>> kept_;
};
