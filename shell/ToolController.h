// What the input router and the document ask of a document's tool
// controller. The controller lives in the editing layer above both; they
// reach it only through this.
#pragma once

#include <cstdint>

#include "geometry/LinkedList.h"
#include "geometry/Point2D.h"

struct ComponentBlock;
struct WorldMembers;
class INT_STATE_MULTIFONTTEXT;

class ToolController {
public:
    ToolController() = default;
    ToolController(const ToolController&) = delete;
    ToolController& operator=(const ToolController&) = delete;
    virtual ~ToolController() = default;

    // Attaches the controller to the shell and the document's members.
    virtual void Attach(ComponentBlock* components, WorldMembers* members) = 0;
    // The prompt texts of the current tool.
    virtual INT_STATE_MULTIFONTTEXT* GetStatusText() = 0;
    // The number of tools on the editor stack; 1 is the base tool alone.
    virtual std::int32_t GetEditorDepth() = 0;
    // 1 opens the settings sheet for the objects of all open editors, 2 puts
    // the base tool into Move Selection.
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
    // Runs after every input event.
    virtual void UpdateEditors() = 0;
};
