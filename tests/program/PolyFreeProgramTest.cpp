// Poly-lines and free-form drawing in the running program, with the
// stylus and keys: a free-form chain of two lines and an arc (Free Form by
// the F5 key, Arc Properties by Draw > Arc, a further line taken off by
// Delete, its menu, off again by the Free Form button), a poly-line typed
// and auto-closed, one tapped, left open with Esc, a corner dragged, one
// deleted and the line sent back by its menu, and one abandoned at once;
// saved in the desktop format (File, Save on Exit) and in the pocket format
// (a sketch a host made), and read back with the program's own reader.
#include "tests/program/ProgramFixture.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "control/PVornInterfaces.h"
#include "data/SketchSettings.h"
#include "dialogs/ArcSolveWnd.h"
#include "dialogs/ArcSolving.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "geometry/Angles.h"
#include "objects/ArcContainer.h"
#include "objects/AreaContainer.h"
#include "objects/LineContainer.h"
#include "platform/com.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "sketch/Sketch.h"

namespace {

constexpr WORD SaveCommand = 40005;
constexpr WORD ExitCommand = 40007;
constexpr WORD MultiLineCommand = 40023;
constexpr WORD DrawArcCommand = 40045;
constexpr WORD FreeFormButton = 41119;

// A stretch of the drawing as saved: a line or an arc object, or a visible
// side of a poly-line, relative to the start of the first one.
struct Piece {
    Point2D start;
    Point2D end;
    double sweep = 0;
    std::int32_t direction = 0;
};

// What a saved sketch holds: loose lines and arcs, and poly-lines with
// whether they are closed.
struct Saved {
    std::vector<Piece> loose;
    struct Line {
        bool closed = false;
        std::vector<Piece> sides;
    };
    std::vector<Line> polylines;
    std::size_t areas = 0;
};

Saved ReadBack(const std::u16string& path)
{
    Saved saved;
    SKETCH sketch(nullptr, nullptr, nullptr, 0);
    if (sketch.Open(path) != 1)
        return saved;
    LLIST objects;
    sketch.Components()->world->Holder()->ListObjects(objects);
    for (void* item = objects.First(); item; item = objects.Next()) {
        auto* object = static_cast<SELECTABLE_OBJECT*>(item);
        if (auto* line = dynamic_cast<LINE_CONTAINER*>(object)) {
            saved.loose.push_back({line->PointsRef()[0], line->PointsRef()[1]});
        } else if (auto* arc = dynamic_cast<ARC_CONTAINER*>(object)) {
            const ArcRecord& data = *arc->ArcDataRef();
            saved.loose.push_back({data.start, data.end, data.sweep, data.direction});
        } else if (auto* area = dynamic_cast<AREA_CONTAINER*>(object)) {
            if (!area->IsPolyline()) {
                ++saved.areas;
                continue;
            }
            const AREA_SHAPE_OBJECT& shape = area->Member();
            Saved::Line polyline{shape.IsClosed(), {}};
            // The last side of an open line goes to its open end, which is
            // not drawn.
            const std::int32_t drawn = shape.SegmentCount() - (shape.IsClosed() ? 0 : 1);
            for (std::int32_t k = 0; k < drawn; ++k) {
                const SideGeometry data = shape.GetSegmentAt(k)->GetSegmentData();
                polyline.sides.push_back({data.arc.start, data.arc.end, data.arc.sweep, data.arc.direction});
            }
            saved.polylines.push_back(polyline);
        }
    }
    return saved;
}

class PolyFreeInProgram : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        MarkRunBefore();
        SKETCH_SETTINGS settings;
        settings.LoadFromRegistry();
        settings.stylusDrawingInput = 1;
        settings.snapIncrementOn = 0;
        settings.snapAngleOn = 0;
        settings.defineAreaOnCreation = 0;
        // The view stays where it is, so that the stylus finds what it drew.
        settings.autoScale = 0;
        settings.autoCenter = 0;
        settings.autoExpand = 0;
        settings.SaveToRegistry();
    }

    // Key by key, each taken before the next: digits, arrows ("<^>v"),
    // Enter ("\r"), Esc ("\x1b") and Delete ("\x7f").
    void Type(HWND main, std::string_view keys)
    {
        for (char key : keys) {
            switch (key) {
            case '>': Key(main, VK_RIGHT); break;
            case '^': Key(main, VK_UP); break;
            case '<': Key(main, VK_LEFT); break;
            case 'v': Key(main, VK_DOWN); break;
            case '\r': Key(main, VK_RETURN); break;
            case '\x1b': Key(main, VK_ESCAPE); break;
            case '\x7f': Key(main, VK_DELETE); break;
            default: Key(main, static_cast<BYTE>(key)); break;
            }
            TakeSnapshot(main);
        }
    }

    void TapRadio(HWND main, long id)
    {
        const Snapshot shot = TakeSnapshot(main);
        const ProbeWindow* button = shot.Find("BUTTON", id);
        ASSERT_NE(button, nullptr) << id;
        Tap(main, button->rect.left + 5, (button->rect.top + button->rect.bottom) / 2);
    }

    // The view's point, on the screen.
    POINT At(POINT inView) const { return {view_.left + inView.x, view_.top + inView.y}; }
    void TapAt(HWND main, POINT inView)
    {
        const POINT at = At(inView);
        Tap(main, at.x, at.y);
    }
    void DragBetween(HWND main, POINT from, POINT to)
    {
        const POINT a = At(from);
        const POINT b = At(to);
        Stylus(main, WM_LBUTTONDOWN, a.x, a.y);
        Stylus(main, WM_MOUSEMOVE, b.x, b.y);
        Stylus(main, WM_LBUTTONUP, b.x, b.y);
    }
    // Holds the stylus on the point (as the right button does at once) and
    // picks the menu's item, counted from the first; 0 dismisses it.
    void MenuChoiceAt(HWND main, POINT inView, int item)
    {
        const POINT at = At(inView);
        Stylus(main, WM_RBUTTONDOWN, at.x, at.y);
        ASSERT_NE(TakeSnapshot(main).Find("PopupMenu"), nullptr) << "no menu";
        for (int i = 0; i < item; ++i)
            Key(main, VK_DOWN);
        Key(main, item > 0 ? VK_RETURN : VK_ESCAPE);
        EXPECT_EQ(TakeSnapshot(main).Find("PopupMenu"), nullptr) << "the menu stayed";
    }

    // Draws everything the test reads back; points are in the view, 240 by
    // 172 pixels.
    void Draw(HWND main)
    {
        const Snapshot shot = TakeSnapshot(main);
        const ProbeWindow* view = shot.Find("PVDrawWndCls");
        ASSERT_NE(view, nullptr);
        view_ = view->rect;

        // Free Form by its key: with the stylus, a line dragged 80 east, one
        // tapped 40 north, Arc Properties (Draw > Arc) making the next an arc
        // of 90 degrees turning left, tapped 40 west, and one more line that
        // Delete takes off again. Its own menu shows while the mode is on;
        // the Free Form button ends the mode.
        Key(main, VK_F5);
        DragBetween(main, {20, 150}, {100, 150});
        TapAt(main, {100, 110});
        Command(main, DrawArcCommand);
        HWND arc = WaitForWindow(nullptr, u"Arc Properties");
        ASSERT_NE(arc, nullptr);
        TapRadio(main, IDC_ARC_ANGLE_90);
        TapRadio(main, ArcSolveWnd::LeftButton);
        Key(main, VK_RETURN);
        ASSERT_TRUE(WaitUntilGone(arc));
        TapAt(main, {60, 110});
        TapAt(main, {20, 110});
        Type(main, "\x7f");
        MenuChoiceAt(main, {200, 150}, 0);
        Command(main, FreeFormButton);

        // A poly-line typed from where the deleted line began, at the arc's
        // end: two sides and auto-close make a triangle.
        Command(main, MultiLineCommand);
        Type(main, "\r5>\r5v\rA");

        // One tapped: its last tap only moves the end, which Esc leaves off.
        Command(main, MultiLineCommand);
        for (const POINT at : {POINT{20, 80}, POINT{100, 80}, POINT{100, 40}, POINT{160, 40}, POINT{200, 10}})
            TapAt(main, at);
        Type(main, "\x1b");
        // Its corner at (100, 40) moved 20 up; the one at (100, 80) deleted,
        // after the question every editor but an area's asks; then sent to the
        // back by the menu of its end.
        TapAt(main, {100, 40});
        DragBetween(main, {100, 40}, {100, 20});
        TapAt(main, {100, 80});
        Key(main, VK_DELETE);
        HWND confirm = WaitForWindow(nullptr, u"Confirm");
        ASSERT_NE(confirm, nullptr);
        Answer(confirm, IDYES);
        ASSERT_TRUE(WaitUntilGone(confirm));
        MenuChoiceAt(main, {160, 40}, 2);

        // One abandoned before its first point, once Esc has closed the
        // editor of the selection.
        Type(main, "\x1b");
        Command(main, MultiLineCommand);
        Key(main, VK_DELETE);
        HWND question = WaitForWindow(nullptr, u"Abandon poly-line?");
        ASSERT_NE(question, nullptr);
        Answer(question, IDYES);
        ASSERT_TRUE(WaitUntilGone(question));
    }

    // The desktop format: the sketch opened from the command line, saved on
    // Exit.
    void DrawIntoDesktopSketch(const std::u16string& file)
    {
        WriteSketch(file, {});
        const pid_t program = Start({std::string(file.begin(), file.end())});
        HWND main = WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(WaitForText(main, u"Vorn - Lines - Page 1:1"), u"Vorn - Lines - Page 1:1");
        Draw(main);
        ExitAnswering(main, program, IDYES);
    }

    // The pocket format: the program writes it for a sketch a host made
    // under a pocket name, and saves it there again in place.
    void DrawIntoPocketSketch(const std::u16string& file)
    {
        CreateDirectoryW(u"\\My Documents", nullptr);
        ::setenv("VELUMAR_TEST_PROBE", probe_.c_str(), 1);
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        IPVornIC3* control = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_BrenkIC, nullptr, CLSCTX_INPROC_SERVER, IID_IPVornIC3,
                                   reinterpret_cast<void**>(&control)),
                  S_OK);
        EXPECT_EQ(control->OpenVorn(), S_OK);
        HWND main = WaitForMainWindow();
        if (main) {
            DWORD process = 0;
            GetWindowThreadProcessId(main, &process);
            KillAtEnd(static_cast<pid_t>(process));
            BSTR path = SysAllocString(file.c_str());
            EXPECT_EQ(control->LoadSketch(path), S_OK);
            SysFreeString(path);
            EXPECT_EQ(WaitForText(main, u"Vorn - Lines - Page 1:1"), u"Vorn - Lines - Page 1:1");
            Draw(main);
            Command(main, SaveCommand);
            Command(main, ExitCommand);
            EXPECT_TRUE(WaitUntilGone(main)) << "saved: no question";
        }
        control->Release();
        CoFreeUnusedLibraries();
        CoUninitialize();
        ::unsetenv("VELUMAR_TEST_PROBE");
        ASSERT_NE(main, nullptr);
    }

    RECT view_{};
};

void ExpectPiece(const Piece& piece, Point2D origin, Point2D start, Point2D end, double sweep, const char* what)
{
    EXPECT_NEAR(piece.start.x - origin.x, start.x, 1e-6) << what;
    EXPECT_NEAR(piece.start.y - origin.y, start.y, 1e-6) << what;
    EXPECT_NEAR(piece.end.x - origin.x, end.x, 1e-6) << what;
    EXPECT_NEAR(piece.end.y - origin.y, end.y, 1e-6) << what;
    EXPECT_NEAR(piece.sweep, sweep, 1e-9) << what;
}

} // namespace

TEST_F(PolyFreeInProgram, ChainsAndPolylinesDrawnAreSavedInBothFormats)
{
    struct Case {
        const char* name;
        std::u16string file;
        bool desktop;
    };
    const Case cases[] = {
        {"pocket", u"\\My Documents\\Lines.pvn", false},
        {"desktop", u"\\My Documents\\Lines.vn3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.desktop)
            DrawIntoDesktopSketch(c.file);
        else
            DrawIntoPocketSketch(c.file);
        ASSERT_FALSE(HasFatalFailure());
        const Saved saved = ReadBack(c.file);
        EXPECT_EQ(saved.areas, 0u);
        // The desktop format keeps lines and arcs as poly-lines of one side.
        std::vector<Piece> chain = saved.loose;
        std::vector<Saved::Line> polylines;
        for (const Saved::Line& line : saved.polylines) {
            if (c.desktop && line.sides.size() == 1 && !line.closed)
                chain.push_back(line.sides[0]);
            else
                polylines.push_back(line);
        }
        // Drawn with the stylus: k world units a pixel, y up.
        ASSERT_EQ(chain.size(), 3u) << "the line deleted is gone";
        const Point2D origin = chain[0].start;
        const double k = (chain[0].end.x - origin.x) / 80;
        EXPECT_GT(k, 0);
        ExpectPiece(chain[0], origin, {0, 0}, {80 * k, 0}, 0, "the first line");
        ExpectPiece(chain[1], origin, {80 * k, 0}, {80 * k, 40 * k}, 0, "the second line");
        ExpectPiece(chain[2], origin, {80 * k, 40 * k}, {40 * k, 40 * k}, ANGLE_90, "the arc");
        EXPECT_EQ(chain[2].direction, 1);

        ASSERT_EQ(polylines.size(), 2u) << "the abandoned one is gone";
        // Sent to the back, the tapped line comes first: its corner moved
        // 20 up, the one before it deleted.
        const Saved::Line& tapped = polylines[0];
        EXPECT_FALSE(tapped.closed);
        ASSERT_EQ(tapped.sides.size(), 2u);
        const Point2D start = tapped.sides[0].start;
        ExpectPiece(tapped.sides[0], start, {0, 0}, {80 * k, 60 * k}, 0, "to the moved corner");
        ExpectPiece(tapped.sides[1], start, {80 * k, 60 * k}, {140 * k, 40 * k}, 0, "on from it");

        // Typed from the arc's end: two sides and auto-close.
        const Saved::Line& typed = polylines[1];
        EXPECT_TRUE(typed.closed);
        ASSERT_EQ(typed.sides.size(), 3u);
        const Point2D arcEnd = chain[2].end;
        ExpectPiece(typed.sides[0], arcEnd, {0, 0}, {5, 0}, 0, "the triangle's first side");
        ExpectPiece(typed.sides[1], arcEnd, {5, 0}, {5, -5}, 0, "its second");
        ExpectPiece(typed.sides[2], arcEnd, {5, -5}, {0, 0}, 0, "its closing side");
    }
}
