// What the drawing view may ask of the main frame around it.
#pragma once

#include <cstdint>

// Greys out the File menu's commands a host's control restricts.
class MenuChanger {
public:
    virtual ~MenuChanger() = default;
    // A set bit of File_MenuValues disables its command, a clear bit
    // enables it.
    virtual void ChangeMenus(std::uint32_t mask) = 0;
};

// The frame's layout of the view, its scroll bars and the status strip.
class MainWindowCallback {
public:
    virtual ~MainWindowCallback() = default;
    // The view takes the client area less the status strip and, unless left
    // out, the visible scroll bars.
    virtual void LayoutChildren(bool withoutScrollBars) = 0;
    // Places the visible scroll bars along the view, then the view.
    virtual void Relayout() = 0;
    virtual void StateChanged(std::int32_t zoomed, std::int32_t freeForm, std::int32_t ctrlDown,
        std::int32_t numLockOn, std::int32_t autoShade, std::int32_t laserInput, std::int32_t stylusInput,
        std::int32_t textMarkers, std::int32_t symbolMarkersHidden)
        = 0;
};
