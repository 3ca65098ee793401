// The defaults every editor starts from: input that is not consumed,
// finishing through the tool controller, keeping the drawing in view and
// snapping to the grid and to angles.
#pragma once

#include <functional>

#include "editing/InputResponder.h"

class CONTROL_SELECTOR;
class OBJECTSTUB;
class SKETCH_SETTINGS;
class USERINTERFACE;
class WORLD;
class WORLDSCREEN;

class OBJECT_EDITOR : public INPUT_RESPONDER {
public:
    OBJECT_EDITOR() = default;
    OBJECT_EDITOR(const OBJECT_EDITOR&) = delete;
    OBJECT_EDITOR& operator=(const OBJECT_EDITOR&) = delete;
    ~OBJECT_EDITOR() override;

    DRAWABLE_OBJECT* GetEditedObject() override { return nullptr; }
    void MoveSelection(const Point2D& /*delta*/) override {}
    std::int32_t OnLocation(const Point2D& /*location*/, std::int32_t /*source*/) override { return 0; }
    std::int32_t OnTap(const Point2D& /*location*/, std::int32_t /*source*/) override { return 0; }
    std::int32_t HandleChar(char16_t /*character*/) override { return 0; }
    std::int32_t HandleCommand(std::uint32_t /*command*/) override { return 0; }
    std::int32_t ShowContextMenu(const Point2D& /*point*/) override { return 0; }
    std::int32_t Cancel() override { return 0; }
    void Activate(ComponentBlock* components, WorldMembers* document) override;
    // Queues the editor for removal once; 0.
    std::int32_t Finish() override;
    std::int32_t Abort() override { return OBJECT_EDITOR::Finish(); }
    std::int32_t GetKind() override { return kind_; }
    std::int32_t GetMode() override { return mode_; }
    std::int32_t SetMode(std::int32_t mode) override;

    // The view services return non-zero at once while the view is zoomed
    // in, and 0 when their setting is off.
    std::int32_t AutoScale(const WorldRect& rect) override;
    std::int32_t AutoCenter(const WorldRect& rect) override;
    std::int32_t AutoExpand(const WorldRect& rect) override;
    std::int32_t KeepInView(DRAWABLE_OBJECT* object) override;
    void SnapToGrid(Point2D& out, const Point2D& origin, const Point2D& point) override;
    // Leaves out as the caller filled it when angle snapping is off.
    void SnapToAngle(Point2D& out, const Point2D& from, const Point2D& to) override;

    bool IsFinished() const { return finished_; }
    // The store entry of the object the editor works on; the factory binds
    // it after setting the mode.
    virtual void BindObject(OBJECTSTUB* stub) { stub_ = stub; }
    OBJECTSTUB* BoundObject() const { return stub_; }

protected:
    explicit OBJECT_EDITOR(std::int32_t kind) : kind_(kind) {}

    ComponentBlock* Components() const { return components_; }
    WorldMembers* Document() const { return document_; }
    USERINTERFACE* UserInterface() const;
    WORLDSCREEN* Screen() const;
    WORLD* World() const;
    CONTROL_SELECTOR* Controller() const;
    SKETCH_SETTINGS* Settings() const;
    // KeepInView for what bounds gives, when it gives anything.
    std::int32_t KeepBoundsInView(const std::function<bool(WorldRect& out)>& bounds);

private:
    // The view services run only with a renderer and a document root, and
    // not while the view is zoomed in.
    bool IsZoomed() const;
    bool CanMoveView() const;
    // The bounds of the current page's objects, taken afresh.
    WorldRect PageBounds() const;
    // Moves the drawing so that the rectangle's centre lies on the frame's.
    void CentreOnFrame(const WorldRect& rect);

    ComponentBlock* components_ = nullptr;
    WorldMembers* document_ = nullptr;
    OBJECTSTUB* stub_ = nullptr;
    std::int32_t kind_ = 0;
    std::int32_t mode_ = 0;
    bool finished_ = false;
};
