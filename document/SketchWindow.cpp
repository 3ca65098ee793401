/*
 * Gives the screen's window surface its window and instance handles, and passes the start and end
 * of painting to the screen.
 */
#include "document/SketchWindow.h"

#include "shell/WorldScreen.h"

void SketchWindow::ShowRendererIn(WORLDSCREEN& screen, HWND view, HINSTANCE instance)
{
    WindowSurface& surface = screen.GetWindowSurface();
    surface.SetWindow(view);
    surface.SetInstance(instance);
}

void SketchWindow::BeginPaint(WORLDSCREEN& screen) { screen.BeginPaint(); }

void SketchWindow::EndPaint(WORLDSCREEN& screen) { screen.EndPaint(); }
