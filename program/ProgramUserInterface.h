// The input router of the program's drawing view: it opens the dialogs that
// live above the shell (the Text Library and the Symbols browser); the
// other dialogs are the router's own business.
#pragma once

#include <cstdint>
#include <memory>

#include "shell/UserInterface.h"

class ProgramUserInterface : public USERINTERFACE {
public:
    void Attach(ComponentBlock* components, HINSTANCE instance, HWND view, HWND menuBar) override;
    // Kind 4, the Text Library: an accepted text starts a new text object
    // in the style chosen in the dialog.
    std::int32_t RunSketchDialog(std::int32_t kind) override;
    std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> RunSymbolsDialog() override;

private:
    // The view's parent owns the document's dialogs.
    HWND Owner() const;

    ComponentBlock* components = nullptr;
    HINSTANCE instance = nullptr;
};
