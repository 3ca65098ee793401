// Lines, arcs, boxes, circles and symbols in the running program: drawn with
// the stylus from the Draw menu, a symbol placed from the Symbols browser or
// the favourites (the shipped ones among them),
// the sketch saved on Exit in either desktop format and read back from the
// file.
#include "tests/program/ProgramFixture.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/IconFavorites.h"
#include "data/IconFolder.h"
#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "geometry/Angles.h"
#include "objects/AreaContainer.h"
#include "objects/AreaSegment.h"
#include "objects/CircleContainer.h"
#include "objects/IconContainer.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "shell/WorldScreen.h"
#include "sketch/Sketch.h"
#include "tests/data/SymbolFiles.h"
#include "tests/document/StoreFixture.h"

namespace {

constexpr WORD ExitCommand = 40007;
constexpr WORD CircleCommand = 40019;
constexpr WORD BoxCommand = 40020;
constexpr WORD ArcCommand = 40021;
constexpr WORD LineCommand = 40022;
constexpr WORD SymbolCommand = 40044;
constexpr int SendToBackItem = 2;

// The sketch as written for each desktop format.
struct Format {
    std::u16string path;
    std::int32_t code;
};
const Format Formats[] = {{u"\\My Documents\\Shapes.vn3", 32}, {u"\\My Documents\\Older.vn2", 24}};

// The sketch's one area, a square at the origin.
constexpr double Side = 20.0;

// A poly-line as the saved sketch holds it: its vertices and its sides, one
// from each vertex (an open one's last side leads nowhere).
struct SavedPolyline {
    std::vector<Point2D> vertices;
    std::vector<SideGeometry> sides;
    bool closed = false;
};

// What a saved sketch holds besides its area.
struct SavedShapes {
    std::vector<SavedPolyline> polylines;
    std::vector<CircleGeometry> circles;
    std::vector<std::pair<std::u16string, Point2D>> symbols;
    // Of each symbol's block, around its base point.
    std::vector<WorldRect> symbolBounds;
};

SavedShapes ReadShapes(const std::u16string& path)
{
    SavedShapes shapes;
    SKETCH sketch(nullptr, nullptr, nullptr, 0);
    if (sketch.Open(path) != 1)
        return shapes;
    LLIST objects;
    sketch.Components()->world->Holder()->ListObjects(objects);
    for (void* item = objects.First(); item; item = objects.Next()) {
        auto* object = static_cast<SELECTABLE_OBJECT*>(item);
        if (objects.CurrentKey() == ObjectType::Area && static_cast<AREA_CONTAINER*>(object)->IsPolyline()) {
            const AREA_SHAPE_OBJECT& shape = static_cast<AREA_CONTAINER*>(object)->Member();
            SavedPolyline polyline;
            polyline.closed = shape.IsClosed();
            for (std::int32_t k = 0; k < shape.SegmentCount(); ++k) {
                polyline.sides.push_back(shape.GetSegmentAt(k)->GetSegmentData());
                polyline.vertices.push_back(polyline.sides.back().arc.start);
            }
            shapes.polylines.push_back(polyline);
        } else if (objects.CurrentKey() == ObjectType::Circle) {
            shapes.circles.push_back(*static_cast<CIRCLE_CONTAINER*>(object)->GeometryRef());
        } else if (objects.CurrentKey() == ObjectType::Symbol) {
            auto* icon = static_cast<ICON_CONTAINER*>(object);
            shapes.symbols.emplace_back(icon->GetSymbolName(), *icon->GetPosition());
            shapes.symbolBounds.push_back(icon->SymbolBounds());
        }
    }
    return shapes;
}

class ShapeEditorsInProgram : public ProgramFixture {
protected:
    // The program's settings: the stylus draws, points are taken as they
    // come, the view stays where it is; the symbol files it finds, the
    // test's own one unless the shipped ones are asked for.
    void Prepare(bool shippedSymbols = false)
    {
        MarkRunBefore();
        SKETCH_SETTINGS settings;
        settings.LoadFromRegistry();
        settings.stylusDrawingInput = 1;
        settings.snapIncrementOn = 0;
        settings.snapAngleOn = 0;
        settings.autoScale = settings.autoCenter = settings.autoExpand = 0;
        settings.exportSpreadsheet = settings.exportBitmaps = settings.exportPngs = 0;
        settings.allowAutoSaveToStore = 0;
        settings.SaveToRegistry();
        if (!shippedSymbols)
            ReplaceSymbols(device_.Host("Program Files/Velumar/Icons"), "Doors/d.vnp", SymbolFile({"A", "B"}));
    }

    // Starts the program on a sketch of the one area, written in the format,
    // and learns where the drawing lies on the screen.
    void Open(const std::u16string& path, std::int32_t formatCode)
    {
        WriteSketch(path, {{Side, Side, u"GLA1"}}, formatCode);
        SKETCH sketch(nullptr, nullptr, nullptr, 0);
        ASSERT_EQ(sketch.Open(path), 1);
        WorldRect frame;
        sketch.Components()->worldScreen->GetFrameRect(frame);
        program_ = Start({std::string(path.begin(), path.end())});
        main_ = WaitForMainWindow();
        ASSERT_NE(main_, nullptr);
        const std::string name(path.begin() + path.rfind(u'\\') + 1, path.end() - 4);
        const std::u16string title = u"Vorn - " + std::u16string(name.begin(), name.end()) + u" - Page 1:1";
        ASSERT_EQ(WaitForText(main_, title), title);
        const Snapshot screen = TakeSnapshot(main_);
        const ProbeWindow* view = screen.Find("PVDrawWndCls");
        ASSERT_NE(view, nullptr);
        view_ = view->rect;
        // The view shows the page frame whole, centred.
        centre_ = {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
        zoom_ = std::max((frame.right - frame.left) / (view_.right - view_.left),
                         (frame.top - frame.bottom) / (view_.bottom - view_.top));
    }
    POINT ToScreen(Point2D p) const
    {
        const double x = (view_.left + view_.right) / 2.0 + (p.x - centre_.x) / zoom_;
        const double y = (view_.top + view_.bottom) / 2.0 - (p.y - centre_.y) / zoom_;
        return POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
    }
    // The stylus put down at the first point, moved to the second and taken
    // up there.
    void DragBetween(Point2D from, Point2D to)
    {
        const POINT a = ToScreen(from);
        const POINT b = ToScreen(to);
        Stylus(main_, WM_LBUTTONDOWN, a.x, a.y);
        Stylus(main_, WM_MOUSEMOVE, b.x, b.y);
        Stylus(main_, WM_LBUTTONUP, b.x, b.y);
        TakeSnapshot(main_);
    }
    void Draw(WORD command, Point2D from, Point2D to)
    {
        Command(main_, command);
        DragBetween(from, to);
    }
    // The second symbol of the browser's one folder, placed with a tap.
    void PlaceSymbol(Point2D at) { PlaceFromBrowser({VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN}, at); }
    // The symbol the keys choose from the top of the browser's tree.
    void PlaceFromBrowser(std::initializer_list<BYTE> keys, Point2D at)
    {
        Command(main_, SymbolCommand);
        HWND browser = WaitForWindow(nullptr, u"Symbols");
        ASSERT_NE(browser, nullptr);
        const Snapshot screen = TakeSnapshot(browser);
        const ProbeWindow* tree = screen.Find("SysTreeView32");
        ASSERT_NE(tree, nullptr);
        Tap(browser, (tree->rect.left + tree->rect.right) / 2, tree->rect.bottom - 6);
        for (BYTE key : keys)
            Key(browser, key);
        Answer(browser, IDOK);
        ASSERT_TRUE(WaitUntilGone(browser));
        TapAt(at);
    }
    // The I pop-up's item so many down from the top (Cancel, the separator
    // passed over, the favourites by name), placed with a tap.
    void PlaceFavourite(int downs, Point2D at)
    {
        Key(main_, 'I');
        ASSERT_NE(TakeSnapshot(main_).Find("PopupMenu"), nullptr);
        for (int i = 0; i < downs; ++i)
            Key(main_, VK_DOWN);
        Key(main_, VK_RETURN);
        TakeSnapshot(main_);
        TapAt(at);
    }
    void TapAt(Point2D p)
    {
        const POINT at = ToScreen(p);
        Tap(main_, at.x, at.y);
        TakeSnapshot(main_);
    }
    // An object selected by a tap on its handle, and the handle dragged.
    void MoveHandle(Point2D from, Point2D to)
    {
        TapAt(from);
        DragBetween(from, to);
        TapAt(EmptySpot);
    }
    // Holds the stylus on the point and picks the menu's item by keys.
    void MenuChoiceAt(Point2D p, int item)
    {
        const POINT at = ToScreen(p);
        Stylus(main_, WM_RBUTTONDOWN, at.x, at.y);
        const Snapshot shot = TakeSnapshot(main_);
        ASSERT_NE(shot.Find("PopupMenu"), nullptr) << "no menu";
        for (int i = 0; i < item; ++i)
            Key(main_, VK_DOWN);
        Key(main_, VK_RETURN);
        TakeSnapshot(main_);
    }
    void DeleteSelected()
    {
        Key(main_, VK_DELETE);
        HWND confirm = WaitForWindow(nullptr, u"Confirm");
        ASSERT_NE(confirm, nullptr);
        Answer(confirm, IDYES);
        ASSERT_TRUE(WaitUntilGone(confirm));
        TakeSnapshot(main_);
    }
    void ExitSaving()
    {
        Command(main_, ExitCommand);
        HWND question = WaitForWindow(nullptr, u"Save?");
        ASSERT_NE(question, nullptr);
        Answer(question, IDYES);
        ASSERT_EQ(WaitForExit(program_), 0);
    }
    // Within a pixel and a half of the point.
    void ExpectAt(Point2D actual, Point2D expected, const char* what) const
    {
        EXPECT_NEAR(actual.x, expected.x, 1.5 * zoom_) << what;
        EXPECT_NEAR(actual.y, expected.y, 1.5 * zoom_) << what;
    }

    // Where nothing is drawn.
    static constexpr Point2D EmptySpot{88, 70};

    pid_t program_ = 0;
    HWND main_ = nullptr;
    RECT view_{};
    Point2D centre_{};
    double zoom_ = 1.0;
};

TEST_F(ShapeEditorsInProgram, ShapesDrawnWithTheStylusAreSavedInBothDesktopFormats)
{
    Prepare();
    for (const Format& f : Formats) {
        SCOPED_TRACE(std::string(f.path.begin(), f.path.end()));
        Open(f.path, f.code);
        Draw(LineCommand, {30, 60}, {50, 60});
        Draw(ArcCommand, {30, 40}, {30, 20});
        Draw(BoxCommand, {60, 60}, {75, 45});
        Draw(CircleCommand, {65, 20}, {73, 20});
        PlaceSymbol({45, 10});
        ExitSaving();

        // Lines, arcs and boxes come back as poly-lines.
        const SavedShapes saved = ReadShapes(f.path);
        ASSERT_EQ(saved.polylines.size(), 3u);
        const SavedPolyline& line = saved.polylines[0];
        ASSERT_EQ(line.vertices.size(), 2u);
        ExpectAt(line.vertices[0], {30, 60}, "line start");
        ExpectAt(line.vertices[1], {50, 60}, "line end");
        EXPECT_FALSE(line.sides[0].IsCurved());

        const SavedPolyline& arc = saved.polylines[1];
        ASSERT_EQ(arc.vertices.size(), 2u);
        ExpectAt(arc.sides[0].arc.start, {30, 40}, "arc start");
        ExpectAt(arc.sides[0].arc.end, {30, 20}, "arc end");
        EXPECT_TRUE(arc.sides[0].IsCurved());
        EXPECT_NEAR(arc.sides[0].arc.sweep, ANGLE_90, 1e-9);
        EXPECT_EQ(arc.sides[0].arc.direction, -1);

        const SavedPolyline& box = saved.polylines[2];
        EXPECT_TRUE(box.closed);
        ASSERT_EQ(box.vertices.size(), 4u);
        const Point2D corners[] = {{60, 60}, {75, 60}, {75, 45}, {60, 45}};
        for (std::size_t k = 0; k < 4; ++k)
            ExpectAt(box.vertices[k], corners[k], "box corner");
        EXPECT_EQ(box.vertices[0].y, box.vertices[1].y);
        EXPECT_EQ(box.vertices[1].x, box.vertices[2].x);

        ASSERT_EQ(saved.circles.size(), 1u);
        ExpectAt(saved.circles[0].centre, {65, 20}, "circle centre");
        EXPECT_NEAR(saved.circles[0].radius, 8.0, 3 * zoom_);

        ASSERT_EQ(saved.symbols.size(), 1u);
        EXPECT_EQ(saved.symbols[0].first, u"B");
        ExpectAt(saved.symbols[0].second, {45, 10}, "symbol");
    }
}

TEST_F(ShapeEditorsInProgram, EditedShapesKeepTheirChangesInBothDesktopFormats)
{
    Prepare();
    for (const Format& f : Formats) {
        SCOPED_TRACE(std::string(f.path.begin(), f.path.end()));
        Open(f.path, f.code);
        Draw(LineCommand, {30, 60}, {50, 60});
        Draw(ArcCommand, {30, 40}, {30, 20});
        Draw(BoxCommand, {60, 60}, {75, 45});
        Draw(CircleCommand, {65, 20}, {73, 20});
        PlaceSymbol({45, 10});
        Draw(LineCommand, {5, 40}, {20, 40});

        // The line's end and the box's third corner dragged, the box's
        // neighbours following; the circle and the symbol moved.
        MoveHandle({50, 60}, {50, 70});
        MoveHandle({75, 45}, {80, 40});
        MoveHandle({65, 20}, {62, 24});
        MoveHandle({45, 10}, {40, 12});
        // The arc turned by a step of K.
        TapAt({30, 40});
        Key(main_, 'K');
        TapAt(EmptySpot);
        // The second line deleted.
        TapAt({5, 40});
        DeleteSelected();
        // The box sent to the back from its menu.
        TapAt({60, 60});
        MenuChoiceAt({60, 60}, SendToBackItem);
        TapAt(EmptySpot);
        ExitSaving();

        const SavedShapes saved = ReadShapes(f.path);
        ASSERT_EQ(saved.circles.size(), 1u);
        ExpectAt(saved.circles[0].centre, {62, 24}, "circle centre");
        EXPECT_NEAR(saved.circles[0].radius, 8.0, 3 * zoom_);
        ASSERT_EQ(saved.symbols.size(), 1u);
        ExpectAt(saved.symbols[0].second, {40, 12}, "symbol");
        ASSERT_EQ(saved.polylines.size(), 3u);
        const SavedPolyline& box = saved.polylines[0];
        EXPECT_TRUE(box.closed);
        ASSERT_EQ(box.vertices.size(), 4u);
        const Point2D corners[] = {{60, 60}, {80, 60}, {80, 40}, {60, 40}};
        for (std::size_t k = 0; k < 4; ++k)
            ExpectAt(box.vertices[k], corners[k], "box corner");

        const SavedPolyline& line = saved.polylines[1];
        ASSERT_EQ(line.vertices.size(), 2u);
        ExpectAt(line.vertices[0], {30, 60}, "line start");
        ExpectAt(line.vertices[1], {50, 70}, "line end");

        const SavedPolyline& arc = saved.polylines[2];
        ASSERT_EQ(arc.vertices.size(), 2u);
        EXPECT_NEAR(arc.sides[0].arc.sweep, 3 * ANGLE_45, 1e-9);
        EXPECT_EQ(arc.sides[0].arc.direction, -1);
    }
}

// A new installation's favourites are the shipped symbol files; one placed
// from the favourites and one from the browser stay in the saved sketch with
// their drawings.
TEST_F(ShapeEditorsInProgram, ShippedSymbolsArePlacedFromTheFavouritesAndTheBrowser)
{
    Prepare(true);
    IconFavorites favourites;
    favourites.BuildDefaults();
    IconFolder catalogue;
    catalogue.LoadSymbolsOf(favourites.Favorites());
    EXPECT_TRUE(catalogue.HasAll(favourites.Favorites())) << "every favourite's file holds its symbol";
    EXPECT_EQ(catalogue.Entries().size(), favourites.Favorites().size());

    const std::u16string path = u"\\My Documents\\Shipped.vn3";
    Open(path, 32);
    // Sorted: Arrow - North1, Bathtub, Door - Gar Dbl, Door - L45.
    PlaceFavourite(5, {45, 10});
    // Its marker is drawn where it was placed.
    const POINT tapped = ToScreen({45, 10});
    const RECT marker = TakeSnapshot(main_).BoxOf([](COLORREF c) { return c == RGB(255, 127, 0); }, view_);
    EXPECT_LE(std::abs((marker.left + marker.right) / 2 - tapped.x), 2);
    EXPECT_LE(std::abs((marker.top + marker.bottom) / 2 - tapped.y), 2);
    PlaceFromBrowser({VK_DOWN, VK_RIGHT, VK_DOWN}, {30, 60});
    ExitSaving();

    const SavedShapes saved = ReadShapes(path);
    ASSERT_EQ(saved.symbols.size(), 2u);
    EXPECT_EQ(saved.symbols[0].first, u"Door - L45");
    ExpectAt(saved.symbols[0].second, {45, 10}, "door");
    // The 3 foot leaf open at 45 degrees and its jambs.
    const WorldRect door = saved.symbolBounds[0];
    EXPECT_NEAR(door.left, 0.0, 1e-9);
    EXPECT_NEAR(door.right, 3.0, 1e-9);
    EXPECT_NEAR(door.bottom, -0.25, 1e-9);
    EXPECT_NEAR(door.top, 3.0 * std::sqrt(0.5), 1e-9);

    const std::u16string browsed = saved.symbols[1].first;
    EXPECT_TRUE(std::any_of(favourites.Favorites().begin(), favourites.Favorites().end(),
                            [&](const IconFavorite& f) { return f.name == browsed; }))
        << "the browser's first symbol is a shipped one";
    ExpectAt(saved.symbols[1].second, {30, 60}, "browsed symbol");
    EXPECT_GT(saved.symbolBounds[1].right, saved.symbolBounds[1].left) << "its drawing came with it";
}

} // namespace
