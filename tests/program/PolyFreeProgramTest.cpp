// Poly-lines and free-form drawing in the running program: a free-form
// chain of two lines and an arc (Free Form by the F5 key, Arc Properties by
// Draw > Arc, off again by the Free Form button), a poly-line typed and
// auto-closed, one tapped with the stylus and left open with Esc, and one
// abandoned at once; saved in the desktop format (File, Save on Exit) and
// in the pocket format (a sketch a host made), and read back with the
// program's own reader.
#include "tests/program/ProgramFixture.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "control/PVornInterfaces.h"
#include "dialogs/ArcSolveWnd.h"
#include "dialogs/ArcSolving.h"
#include "document/ObjectHolder.h"
#include "document/Sketch.h"
#include "document/SketchSettings.h"
#include "document/World.h"
#include "geometry/Angles.h"
#include "objects/ArcContainer.h"
#include "objects/AreaContainer.h"
#include "objects/LineContainer.h"
#include "platform/com.h"
#include "platform/dialog.h"
#include "platform/files.h"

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

    // Draws everything the test reads back.
    void Draw(HWND main)
    {
        // Free Form by its key: lines of 10 east and 5 north; the next
        // segment made an arc of 90 degrees turning left; a second Enter on
        // the last end ends the chain; the Free Form button ends the mode.
        Key(main, VK_F5);
        Type(main, "\r10>\r5^\r");
        Command(main, DrawArcCommand);
        HWND arc = WaitForWindow(nullptr, u"Arc Properties");
        ASSERT_NE(arc, nullptr);
        TapRadio(main, IDC_ARC_ANGLE_90);
        TapRadio(main, ArcSolveWnd::LeftButton);
        Key(main, VK_RETURN);
        ASSERT_TRUE(WaitUntilGone(arc));
        Type(main, "5<\r\r");
        Command(main, FreeFormButton);

        // A poly-line typed from where the chain ended: two sides and
        // auto-close make a triangle.
        Command(main, MultiLineCommand);
        Type(main, "\r10>\r10^\rA");

        // One tapped: its last tap only moves the end, which Esc leaves off.
        const RECT view = TakeSnapshot(main).Find("PVDrawWndCls")->rect;
        Command(main, MultiLineCommand);
        for (const POINT at : {POINT{30, 150}, POINT{110, 150}, POINT{110, 90}, POINT{60, 60}})
            Tap(main, view.left + at.x, view.top + at.y);
        Type(main, "\x1b");

        // One abandoned before its first point.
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
        Command(main, ExitCommand);
        HWND save = WaitForWindow(nullptr, u"Save?");
        ASSERT_NE(save, nullptr);
        Answer(save, IDYES);
        ASSERT_EQ(WaitForExit(program), 0);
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
        ASSERT_EQ(chain.size(), 3u);
        const Point2D origin = chain[0].start;
        ExpectPiece(chain[0], origin, {0, 0}, {10, 0}, 0, "the first line");
        ExpectPiece(chain[1], origin, {10, 0}, {10, 5}, 0, "the second line");
        ExpectPiece(chain[2], origin, {10, 5}, {5, 5}, ANGLE_90, "the arc");
        EXPECT_EQ(chain[2].direction, 1);

        ASSERT_EQ(polylines.size(), 2u) << "the abandoned one is gone";
        const Saved::Line& typed = polylines[0];
        EXPECT_TRUE(typed.closed);
        ASSERT_EQ(typed.sides.size(), 3u);
        ExpectPiece(typed.sides[0], origin, {5, 5}, {15, 5}, 0, "the triangle's first side");
        ExpectPiece(typed.sides[1], origin, {15, 5}, {15, 15}, 0, "its second");
        ExpectPiece(typed.sides[2], origin, {15, 15}, {5, 5}, 0, "its closing side");

        // Tapped 80 pixels right, then 60 up: the drawn sides keep that shape.
        const Saved::Line& tapped = polylines[1];
        EXPECT_FALSE(tapped.closed);
        ASSERT_EQ(tapped.sides.size(), 2u);
        const Piece& across = tapped.sides[0];
        const Piece& up = tapped.sides[1];
        EXPECT_NEAR(across.end.y, across.start.y, 1e-9);
        EXPECT_NEAR(up.end.x, up.start.x, 1e-9);
        EXPECT_NEAR(up.start.x, across.end.x, 1e-9);
        EXPECT_NEAR(up.start.y, across.end.y, 1e-9);
        EXPECT_GT(across.end.x - across.start.x, 0);
        EXPECT_GT(up.end.y - up.start.y, 0);
        EXPECT_NEAR((across.end.x - across.start.x) / (up.end.y - up.start.y), 80.0 / 60.0, 1e-6);
    }
}
