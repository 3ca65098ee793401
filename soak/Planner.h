// The soak's choice of the next action, random from the seed and weighted
// as a user's day is: most of it drawing and changing areas, the rest the
// menus and bars, the dialogs that open, pages, files, the meter and the
// host. The action is resolved whole (screen points, keys, names, answers),
// so that the log alone can play it again.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "soak/Chooser.h"
#include "soak/SoakLog.h"
#include "tests/program/ProgramDriver.h"

// The kinds of the soak's actions, as the log names them.
namespace act {
inline constexpr const char* Tap = "tap";             // x y
inline constexpr const char* Drag = "drag";           // x1 y1 x2 y2
inline constexpr const char* Hold = "hold";           // x y milliseconds
inline constexpr const char* Key = "key";             // virtual key
inline constexpr const char* Type = "type";           // keys as ProgramDriver::Type takes them
inline constexpr const char* Command = "command";     // command id
inline constexpr const char* Answer = "answer";       // caption button
inline constexpr const char* Area = "area";           // code row, subtract 0/1, width, height
inline constexpr const char* SaveAs = "saveas";       // file name, type index
inline constexpr const char* Open = "open";           // file name
inline constexpr const char* Import = "import";       // file name
inline constexpr const char* Page = "page";           // button (add, insert, delete) or 0 and the row to go to
inline constexpr const char* Units = "units";         // the unit's row in Preferences' Draw page
inline constexpr const char* Meter = "meter";         // distance in tenths of a millimetre
inline constexpr const char* HostRead = "host-read";  //
inline constexpr const char* HostNew = "host-new";    // answer to "Save?"
inline constexpr const char* HostLoad = "host-load";  // file name, answer to "Save?"
inline constexpr const char* Check = "check";         // format (vn3, vn2, pvn), number
} // namespace act

class Planner {
public:
    explicit Planner(std::uint64_t seed) : chooser_(seed) {}

    // The next action for the program as the snapshot shows it; the names
    // of the files saved so far may be opened.
    Action Next(const Snapshot& shot, const std::vector<std::string>& files);

private:
    Action InFront(const Snapshot& shot, const ProbeWindow& front);
    Action InPopupMenu(const ProbeWindow& popup);
    Action InFrame(const Snapshot& shot, const std::vector<std::string>& files);
    Action Drawing(const RECT& view);
    Action TypedSide();
    // A sketch of many pages is opened over rather than added to.
    Action FileAction(const std::vector<std::string>& files, bool manyPages);
    std::string Pick(const std::vector<std::string>& names);
    std::string Number(long low, long high) { return std::to_string(chooser_.Between(low, high)); }

    Chooser chooser_;
    // Actions taken in each dialog: a dialog is closed after a while.
    std::map<std::uintptr_t, int> inDialog_;
    int files_ = 0;
    int checks_ = 0;
};
