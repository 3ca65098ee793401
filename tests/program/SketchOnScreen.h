// A sketch of areas written for the running program, the program started on
// it, and the points of the sketch found on the program's screen, so that
// the stylus can be put where the user would put it. On the way out the
// program saves the sketch, which is read back with the project's reader.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Point2D.h"
#include "tests/program/ProgramFixture.h"

class AREA_CONTAINER;
class SKETCH;
class SKETCH_SETTINGS;

struct PlacedArea {
    std::u16string code;
    std::u16string name;
    Point2D at; // lower left corner
    double width;
    double height;
};

class SketchOnScreen : public ProgramFixture {
protected:
    // Writes the areas into a pocket sketch and starts the program on it.
    // The drawing stays where the stylus puts it (the view does not follow
    // what was moved) and no file but the sketch is written on a save; the
    // settings may be adjusted further before they are stored, the areas
    // placed before the sketch is written. With a desktop extension the
    // sketch is written in that format and saved back into itself.
    void OpenSketch(const std::vector<PlacedArea>& areas,
                    const std::function<void(SKETCH_SETTINGS&)>& adjust = {},
                    const std::function<void(const std::vector<AREA_CONTAINER*>&)>& finish = {},
                    const std::u16string& extension = u".pvn");
    // Where a point of the sketch as written shows on the screen.
    POINT ToScreen(Point2D p) const;
    // The length one pixel of the view shows.
    double PixelSize() const { return zoom_; }
    void TapAt(Point2D p);
    void DragBetween(Point2D from, Point2D to);
    // Exits, saving the sketch when asked, and opens what was saved: the
    // pocket sketch is saved in the settings' desktop format beside it.
    std::unique_ptr<SKETCH> ExitAndOpenSaved();

    HWND main_ = nullptr;
    pid_t program_ = -1;
    RECT view_{};

private:
    std::u16string savedPath_;
    WorldRect frame_{};
    // The point of the sketch at the middle of the view.
    Point2D viewCentre_;
    double zoom_ = 1.0;
};
