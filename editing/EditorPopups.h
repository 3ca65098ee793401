// The dialogs and menus that the editors open but that the program builds
// above them: the Turn and Arc Properties dialogs, the Edit Area question
// and the menus of an area. The program installs its own; while none is
// installed, nothing opens and the editor carries on as after Cancel.
#pragma once

#include <cstdint>

#include "geometry/Point2D.h"
#include "platform/types.h"

class AREA_EDIT;
class DistoDevice;
class SKETCH_SETTINGS;
struct TurnRecord;

// The side being drawn as the Arc Properties dialog takes and returns it.
struct ArcSide {
    std::int32_t kind = 0;      // 0 line, 1 arc
    double sweep = 0.0;         // radians
    double length = 0.0;        // chord, world units
    std::int32_t direction = 0; // +1 left, -1 right
};

// Answers of the Edit Area question.
namespace EditAreaAnswer {
constexpr std::int32_t Reopen = 6;
constexpr std::int32_t Delete = 7;
constexpr std::int32_t Cancel = 2;
} // namespace EditAreaAnswer

class EditorPopups {
public:
    virtual ~EditorPopups() = default;

    // Modal over the owner; true when it ended with OK, the record then
    // holding what the user entered.
    virtual bool RunTurn(TurnRecord& record, const SKETCH_SETTINGS& settings, HWND owner) = 0;
    // The meter, when given, fills the dialog's fields while it is open.
    virtual bool RunArcProperties(ArcSide& side, DistoDevice* meter, HWND owner) = 0;
    // EditAreaAnswer.
    virtual std::int32_t RunEditArea(HWND owner) = 0;
    // The menu of a wholly selected area, or else of its sides.
    virtual std::int32_t ShowAreaMenu(AREA_EDIT& editor, bool wholeArea, const Point2D& point) = 0;
};

// The popups the program installed (never null: without one, the stand-in
// that opens nothing and says so on the standard error). Returns the
// previous one; null installs the stand-in again.
EditorPopups& InstalledEditorPopups();
EditorPopups* InstallEditorPopups(EditorPopups* popups);
