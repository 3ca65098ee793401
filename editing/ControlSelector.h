// The tool controller as the document's object store uses it: handing
// picked handles over to editors and closing the open editors. The
// controller itself comes with the editing tools, which fill in the rest.
#pragma once

#include "geometry/LinkedList.h"

class CONTROL_SELECTOR {
public:
    CONTROL_SELECTOR() = default;
    CONTROL_SELECTOR(const CONTROL_SELECTOR&) = delete;
    CONTROL_SELECTOR& operator=(const CONTROL_SELECTOR&) = delete;
    virtual ~CONTROL_SELECTOR() = default;

    // Selects the object of every listed handle that accepts selection and
    // queues it for an editor, which the next editor update opens.
    virtual void SelectObjects(LLIST handles) = 0;
    // Clears the document's selection and marks every editor above the base
    // tool to be closed at the next editor update.
    virtual void RequestCloseEditors() = 0;
};
