// What every tool on the drawing cursor's responder stack answers: the
// object editors, the free-form creator and the base tool. Input
// operations return exactly 1 when they consumed the input; any other value
// lets the cursor ask the next responder down.
#pragma once

#include <cstdint>

#include "editing/StateStrings.h"
#include "geometry/Point2D.h"

struct ComponentBlock;
struct WorldMembers;
class DRAWABLE_OBJECT;

// Editor kinds.
namespace EditorKind {
constexpr std::int32_t Default = 0;
constexpr std::int32_t Text = 1;
constexpr std::int32_t Line = 2;
constexpr std::int32_t Arc = 3;
constexpr std::int32_t Rectangle = 4;
constexpr std::int32_t Circle = 5;
constexpr std::int32_t Poly = 6;
constexpr std::int32_t Area = 7;
constexpr std::int32_t FreeForm = 8;
constexpr std::int32_t Icon = 9;
} // namespace EditorKind

// Where a move of the drawing location came from.
namespace LocationSource {
constexpr std::int32_t Stylus = 1;
constexpr std::int32_t Keyboard = 0;
constexpr std::int32_t Jump = -1;
constexpr std::int32_t Set = -2;
constexpr std::int32_t DrawingMoved = -3;
} // namespace LocationSource

class INPUT_RESPONDER : public STATE_ACTIVATED_STRINGS {
public:
    virtual DRAWABLE_OBJECT* GetEditedObject() = 0;
    virtual void MoveSelection(const Point2D& delta) = 0;
    // 1 when the edited object was gone and the editor finished.
    virtual std::int32_t CloseIfDeleted() = 0;
    // 1 when the editor closed because its object left the current page.
    virtual std::int32_t CloseIfOffPage() = 0;
    virtual std::int32_t OnLocation(const Point2D& location, std::int32_t source) = 0;
    virtual std::int32_t OnTap(const Point2D& location, std::int32_t source) = 0;
    virtual std::int32_t HandleChar(char16_t character) = 0;
    virtual std::int32_t HandleCommand(std::uint32_t command) = 0;
    virtual std::int32_t ShowContextMenu(const Point2D& point) = 0;
    virtual std::int32_t Cancel() = 0;
    virtual void Activate(ComponentBlock* components, WorldMembers* document) = 0;
    // Ends the editor: the tool controller deletes it after the current
    // input event. An editor never deletes itself.
    virtual std::int32_t Finish() = 0;
    virtual std::int32_t Abort() = 0;
    virtual std::int32_t GetKind() = 0;
    virtual std::int32_t GetMode() = 0;
    virtual std::int32_t SetMode(std::int32_t mode) = 0;
    virtual std::int32_t AutoScale(const WorldRect& rect) = 0;
    virtual std::int32_t AutoCenter(const WorldRect& rect) = 0;
    virtual std::int32_t AutoExpand(const WorldRect& rect) = 0;
    virtual std::int32_t KeepInView(DRAWABLE_OBJECT* object) = 0;
    virtual void SnapToGrid(Point2D& out, const Point2D& origin, const Point2D& point) = 0;
    virtual void SnapToAngle(Point2D& out, const Point2D& from, const Point2D& to) = 0;
};
