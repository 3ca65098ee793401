// The tool controller as the document uses it: the object store hands it
// picked handles and closes the open editors; the document root attaches it,
// asks for its editor depth, location and prompt texts, and passes commands
// on; the editors queue themselves for removal when they finish and the
// input router refreshes it after every input event. The controller itself
// comes with the editing tools, which fill in the rest.
#pragma once

#include <cstdint>

#include "geometry/LinkedList.h"
#include "geometry/Point2D.h"

struct ComponentBlock;
struct WorldMembers;
class INT_STATE_MULTIFONTTEXT;
class INPUT_RESPONDER;

class CONTROL_SELECTOR {
public:
    CONTROL_SELECTOR() = default;
    CONTROL_SELECTOR(const CONTROL_SELECTOR&) = delete;
    CONTROL_SELECTOR& operator=(const CONTROL_SELECTOR&) = delete;
    virtual ~CONTROL_SELECTOR() = default;

    // Attaches the drawing cursor, registers with the input router (after
    // the document root) and opens the base tool.
    virtual void Attach(ComponentBlock* components, WorldMembers* members) = 0;
    // The drawing cursor's prompt texts.
    virtual INT_STATE_MULTIFONTTEXT* GetStatusText() = 0;
    // The number of tools on the editor stack; 1 is the base tool alone.
    virtual std::int32_t GetEditorDepth() = 0;
    // 0 moves the focus to the next open editor, 1 opens the settings sheet
    // for the objects of all open editors.
    virtual void StackCommand(std::int32_t action) = 0;
    // "Notice" that another operation holds the drawing; the box's answer.
    virtual std::int32_t ShowBusyNotice() = 0;
    // Moves the drawing location to the centre of the view and redraws.
    virtual void CenterLocation() = 0;
    virtual const Point2D* GetLocation() = 0;
    // Sets the drawing location; source tells who moved it. 0.
    virtual std::int32_t MoveLocation(const Point2D& location, std::int32_t source) = 0;

    // Selects the object of every listed handle that accepts selection and
    // queues it for an editor, which the next editor update opens.
    virtual void SelectObjects(LLIST handles) = 0;
    // Clears the document's selection and marks every editor above the base
    // tool to be closed at the next editor update.
    virtual void RequestCloseEditors() = 0;

    // Takes a finished editor off the stack and deletes it at the next
    // editor update; an editor is queued once.
    virtual void QueueRemoval(INPUT_RESPONDER* editor) = 0;
    // Runs after every input event: removes and deletes the finished
    // editors and opens editors for the objects queued by a selection.
    virtual void UpdateEditors() = 0;
    // The document's unit code; 1 is metric.
    virtual std::int32_t GetUnit() = 0;
};
