// The running program's property sheets as a user works them: their
// controls found in the probe's window list, tapped where a stylus would
// tap them, and read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/program/ProgramFixture.h"

// The centres of the tabs along the bottom of the sheet's tab control, read
// from the picture.
std::vector<POINT> TabCentres(const Snapshot& shot, const RECT& tabs);

class SheetInProgram : public ProgramFixture {
protected:
    // Where a control is tapped: its middle, just below its top (an
    // up-down's upper arrow), or on a check box's or radio button's mark.
    enum class TapAt { Centre, Top, Mark };

    void TapControl(HWND main, HWND sheet, std::string_view className, long id, TapAt where = TapAt::Centre);
    void TapTab(HWND main, HWND sheet, int index);
    // The control's text; "(none)" when there is no such control.
    std::string TextOf(HWND main, HWND sheet, std::string_view className, long id);
};
