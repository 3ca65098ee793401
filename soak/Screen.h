// What the soak reads off a snapshot of the program: the window in front
// that takes the user's input (a dialog, a message box, a pop-up menu), the
// drawing view, and the controls of a dialog that a stylus can reach.
#pragma once

#include <string>
#include <vector>

#include "tests/program/ProgramDriver.h"

// The visible top-level window in front of the program's frame that is not
// part of the frame (its bars, the input panel); null when the frame itself
// has the user's input.
const ProbeWindow* FrontWindow(const Snapshot& shot);
bool IsPopupMenu(const ProbeWindow& window);
// The visible windows below the window, front to back.
std::vector<const ProbeWindow*> ControlsOf(const Snapshot& shot, const ProbeWindow& window);
// The text of a message box; empty for another window.
std::string MessageText(const Snapshot& shot, const ProbeWindow& window);
// The program's title, e.g. "Vorn - Plan - Page 1:2"; empty when there is no frame.
std::string Title(const Snapshot& shot);
// "Vorn - Plan - Page 2:3" gives 3; 0 for a title without pages.
int PagesInTitle(const std::string& title);
// "Vorn - Plan - Page 2:3" gives 2.
int PageInTitle(const std::string& title);
// The drawing view's place on the screen; empty when it is not shown.
RECT ViewRect(const Snapshot& shot);
// The input panel (the keypad) when it is shown; empty otherwise.
RECT KeypadRect(const Snapshot& shot);
// The menu bar along the foot of the screen: the menus, the command
// buttons and the input panel's button; empty when it is not shown.
RECT BarRect(const Snapshot& shot);
