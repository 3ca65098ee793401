// The defaults every editor starts from: input that is not consumed,
// finishing through the tool controller, keeping the drawing in view and
// snapping to the grid and to angles.
#pragma once

#include <functional>

#include "controllink/Lifetime.h"
#include "editing/InputResponder.h"
#include "platform/types.h"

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
    // The tool controller that made the editor, given before Activate; the
    // editor finishes, captures and moves the cursor through it.
    void SetController(CONTROL_SELECTOR* controller) { controller_ = controller; }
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
    CONTROL_SELECTOR* Controller() const { return controller_; }
    SKETCH_SETTINGS* Settings() const;
    // KeepInView for what bounds gives, when it gives anything.
    std::int32_t KeepBoundsInView(const std::function<bool(WorldRect& out)>& bounds);

    // The services the drawing editors share. The document is marked
    // modified before a change and the view redrawn after it.
    void SetModified();
    void Redraw();
    // The drawing cursor to the point; source tells who moved it.
    void MoveCursor(Point2D p, std::int32_t source);
    // 0 the drag mark, 1 the idle mark.
    void CursorStyle(std::int32_t style);
    // The editor receives input alone until it releases it; each once.
    void Capture();
    void Release();
    bool HoldsCapture() const { return captured_; }
    // The decimals lengths are shown with; 0 is read as 1.
    std::int32_t Decimals() const;
    // The point snapped to angle and then to the grid from the origin.
    Point2D Snapped(Point2D origin, Point2D p);
    // The owner of the editor's questions and dialogs: the view's parent.
    HWND DialogOwner() const;
    // While an area is still drawn under this editor, the cursor goes back
    // to the moving end of the last one and shows the drag mark.
    void ReturnToDrawnArea();
    // Dialogs and questions run message loops in which the document, and
    // this editor with it, may be replaced: the editor is touched after
    // them only while the watch has not expired.
    Lifetime::Watch Watched() const { return lifetime_.Watched(); }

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
    CONTROL_SELECTOR* controller_ = nullptr;
    OBJECTSTUB* stub_ = nullptr;
    std::int32_t kind_ = 0;
    std::int32_t mode_ = 0;
    bool finished_ = false;
    bool captured_ = false;
    Lifetime lifetime_;
};
