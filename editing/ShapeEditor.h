// What the editors of the simple shapes (lines, arcs, boxes, circles and
// symbols) share: a new object is drawn from a press to a release, with the
// stylus or with Enter and the cursor moved in between; an existing object
// is changed by dragging one of its selected handles. Keyboard and stylus
// taps alternate: a stylus press after Enter takes the gesture over. Delete
// removes an existing object, Esc discards a new one or ends a drag.
//
// The editors differ in their geometry, their prompts, their labels and how
// they snap; they override the hooks below.
#pragma once

#include <cstdint>

#include "editing/SelectionEditor.h"

class OBJ_TEXTINFO;
class OBJECTSTUB;
class USERINTERFACE;

class ShapeEditor : public SELECTION_EDITOR {
public:
    static constexpr std::int32_t NewMode = 0;
    static constexpr std::int32_t EditMode = 1;

    // How an editor takes its input.
    struct Rules {
        // The stylus counts only while stylus drawing input is on.
        bool stylusGate = true;
        // A new object takes every move of the cursor.
        bool swallowsMovesWhenNew = true;
        // Stylus points are snapped to the angle before the grid.
        bool angleSnap = true;
        // The view follows the object as it changes.
        bool keepsInView = true;
    };

    // Drops its key from the object that remains.
    ~ShapeEditor() override;

    // The object while this editor reaches it.
    DRAWABLE_OBJECT* GetEditedObject() override;
    std::int32_t CloseIfDeleted() override;
    std::int32_t CloseIfOffPage() override;
    std::int32_t OnLocation(const Point2D& location, std::int32_t source) override;
    std::int32_t OnTap(const Point2D& location, std::int32_t source) override;
    // Delete (2) of an existing object: it is deleted and the editor ends; 2.
    std::int32_t HandleCommand(std::uint32_t command) override;
    // Esc: a new object is discarded; a drag ends where the handle was last moved.
    std::int32_t Cancel() override;
    // The editor's own menu; 0.
    std::int32_t ShowContextMenu(const Point2D& point) override;
    std::int32_t Finish() override;
    // Closed from outside: the object is left as it is.
    std::int32_t Abort() override;
    std::int32_t SetMode(std::int32_t mode) override;

    // The object, reachable through this editor's key and of the editor's
    // type; an invalid stub loses the key and is dropped.
    OBJ_TEXTINFO* GetStubObject();

protected:
    // The kind of the editor, and the type code of the objects it edits.
    ShapeEditor(std::int32_t kind, std::int32_t objectType, const Rules& rules);

    // Attaching an object, the same for every shape editor; each gives it
    // its own name.
    void AttachShape(OBJECTSTUB* stub);

    // Hooks.
    // The prompts an editor registers when its object is bound.
    virtual void RegisterPrompts(OBJ_TEXTINFO& /*object*/) {}
    // Mode 0, after the object is bound and the cursor took its unit: what a
    // new object starts as. The default hides it until its first press, its
    // labels too unless they are wanted.
    virtual void StartNew(OBJ_TEXTINFO& object);
    // The prompt state of an existing object at rest.
    virtual std::int32_t IdleState() const { return 2; }
    // The setting that shows the labels of a new object.
    virtual bool Annotated() const = 0;
    // The geometry at the press that starts a new object; gestureActive
    // tells that a keyboard press had begun it.
    virtual void PressNew(Point2D p) = 0;
    // Where the stylus points of a new object snap from.
    virtual Point2D NewOrigin() = 0;
    // The geometry follows the point; whether it changed.
    virtual bool FollowNew(Point2D p) = 0;
    // A handle was grabbed.
    virtual void OnGrab() {}
    // Whether the grabbed handle is one this editor drags.
    virtual bool Draggable(const SELECTION_POINT& /*handle*/) const { return true; }
    // Where the stylus points of a drag snap from.
    virtual Point2D DragOrigin() = 0;
    // The grabbed handle to the point, and what follows it.
    virtual void DragTo(Point2D p);
    // After a drag ended on the point.
    virtual void OnDrop() {}
    // Shows the editor's context menu.
    virtual void ShowMenu(USERINTERFACE* ui) = 0;

    // The gesture's state.
    std::int32_t penPhase_ = 0;
    bool keyedPoint_ = false;
    bool gestureActive_ = false;

    // The cursor takes the object's unit.
    void TakeUnit();
    void KeepObjectInView();
    void DropStub();

private:
    bool Gated(std::int32_t source) const;
    // A stylus point snapped by the editor's rule from the origin, the
    // cursor set onto it; other points as they come.
    Point2D Placed(Point2D origin, Point2D p, bool stylus);
    void Press(Point2D p);
    bool Grab(Point2D p);
    void Moving(Point2D p, bool stylus);
    std::int32_t ReleaseAt(Point2D p, bool stylus);
    // The drag or the drawing gives the input back.
    void EndGesture();
    bool CanDragGrabbed() const;

    std::int32_t objectType_;
    Rules rules_;
};
