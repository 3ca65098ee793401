// A drawing target: something with a size and a device context.
#pragma once

#include "platform/gdi.h"

class GDISurface {
public:
    GDISurface() = default;
    GDISurface(const GDISurface&) = delete;
    GDISurface& operator=(const GDISurface&) = delete;

    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual const RECT* GetRect() = 0;
    // The device context that may be drawn on now, or null.
    virtual HDC GetDC() = 0;
    // Obtains a device context outside painting; ReleaseDC gives it back.
    virtual HDC AcquireDC() = 0;
    virtual void ReleaseDC() = 0;
    virtual ~GDISurface() = default;
};
