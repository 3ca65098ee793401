/*
 * Checks the text object: its turned box, hit testing, marker, display size, measuring, units,
 * selection, and its storage as records and as desktop data. PlacedText gives most tests a text of
 * known size at a known anchor, on a screen that records drawing and measuring, so expected
 * corners can be worked out by hand. The storage tests set a font, save or export it, pass the
 * result through bytes or change it, and load it into a second object that was attached first. The
 * anchor is the text's top-left corner, while the handle and the desktop formats work with the
 * centre, and several tests check the step between the two.
 */
#include "objects/TextContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "formats/DesktopEntity.h"
#include "formats/DesktopPayloads.h"
#include "formats/DesktopText.h"
#include "formats/MemoryStream.h"
#include "geometry/Numeric.h"
#include "objects/RecordPack.h"
#include "tests/objects/MemoryStream.h"
#include "tests/objects/TextFixture.h"

namespace {

// Allows for rounding in the sines, cosines and unit factors behind the compared points.
constexpr double Tolerance = 1e-9;

void ExpectPoint(Point2D actual, Point2D expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, Tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, Tolerance) << what;
}

// A text on a view of one pixel per world unit whose box is w x h world
// units: w characters one pixel wide, h pixels high (three font height
// units per pixel at this zoom).
struct PlacedText {
    // The defaults give four characters of width 1 and a height of 3 / 3 = 1. With the anchor at
    // (10, 20) the unturned box runs from x = 10 to 14 and from y = 20 down to 19.
    explicit PlacedText(std::int32_t escapement = 0, const char16_t* text = u"abcd", std::int32_t height = -3)
    {
        // Without a minimum size, small heights such as -3 are used as given and the box stays
        // predictable.
        world.settings.minTextDisplaySize = 0;
        world.screen.charWidth = 1;
        object.Attach(&world.component, &world.members);
        // Works on a copy of the font that the object has after attaching, so everything except
        // height and escapement keeps its default.
        FontRecord font = *object.GetFont();
        font.height = height;
        font.escapement = escapement;
        object.SetFont(font);
        object.GetTextObject()->SetText(text);
        object.GetTextObject()->SetPosition({10, 20});
    }

    bool Hits(Point2D p)
    {
        // A search radius of 2 is wider than the gaps the tests probe, so a near miss is refused
        // because of the box and not because it is too far away. A hit must report distance 0.
        double best = 2.0;
        SELECTION_POINT* handle = object.HitTest(&p, &best);
        if (handle) {
            EXPECT_EQ(best, 0.0);
        }
        return handle != nullptr;
    }

    // Declared before the object so that it is destroyed after it: the object was attached to the
    // world's component and members.
    TextWorld world;
    TEXT_CONTAINER object;
};

// Writes the records to bytes and reads them back, as the pocket file does.
LLIST ThroughStream(LLIST records)
{
    MemoryStream stream;
    EXPECT_TRUE(WriteRecords(stream, records));
    // The list passed in is used up here. The returned list is a new one, which the caller must
    // free.
    FreeRecordList(records);
    LLIST back;
    EXPECT_TRUE(ReadRecords(stream, back));
    return back;
}

VNF_TEXT_OBJECT ThroughDesktopBytes(const VNF_TEXT_OBJECT& record)
{
    MemoryOutStream out;
    record.Write(out);
    const std::vector<std::uint8_t> bytes = out.Take();
    MemoryInStream in(bytes);
    VNF_TEXT_OBJECT back;
    // The reader does not learn the version from the bytes here, so it is set before Read to match
    // the one used for writing.
    back.SetVersion(record.GetVersion(), 0);
    back.Read(in);
    // Nothing may be left over: Read has to consume exactly what Write produced.
    EXPECT_EQ(in.Remaining(), 0u);
    return back;
}

} // namespace

TEST(TextObject, BoxTurnsByWholeDegreesOfTheEscapement)
{
    // The corners are listed as top-left, top-right, bottom-right, bottom-left of the text itself,
    // whatever its turn. The escapement is in tenths of a degree, counterclockwise about the
    // anchor: at 900 the top-right corner moves from (14, 20) to (10, 24).
    struct Case {
        std::int32_t escapement;
        Point2D corners[4];
        Point2D centre;
    } cases[] = {
        {0, {{10, 20}, {14, 20}, {14, 19}, {10, 19}}, {12, 19.5}},
        {900, {{10, 20}, {10, 24}, {11, 24}, {11, 20}}, {10.5, 22}},
        {-900, {{10, 20}, {10, 16}, {9, 16}, {9, 20}}, {9.5, 18}},
    };
    for (const Case& c : cases) {
        PlacedText placed(c.escapement);
        SegmentRecord d1;
        SegmentRecord d2;
        // The box comes back as its two diagonals: d1 from top-left to bottom-right, d2 from
        // bottom-left to top-right.
        placed.object.GetTextEdges(d1, d2);
        ExpectPoint(d1.start, c.corners[0], "top-left");
        ExpectPoint(d2.end, c.corners[1], "top-right");
        ExpectPoint(d1.end, c.corners[2], "bottom-right");
        ExpectPoint(d2.start, c.corners[3], "bottom-left");
        Point2D centre;
        placed.object.GetCentre(centre);
        ExpectPoint(centre, c.centre, "centre");
    }

    // 455 tenths turn the box by 45 degrees, not 45.5.
    PlacedText turned(455);
    SegmentRecord box;
    turned.object.GetTextBox(box);
    // The bottom-right corner lies at (4, -1) from the anchor, at a distance of the square root of
    // 17. Turned by 45 degrees it ends near (13.536, 22.121); half a degree more would be far
    // outside the tolerance.
    const double diagonal = std::atan2(-1.0, 4.0) + std::numbers::pi / 4;
    ExpectPoint(box.end, {10 + std::sqrt(17.0) * std::cos(diagonal), 20 + std::sqrt(17.0) * std::sin(diagonal)}, "45");
}

TEST(TextObject, HitInsideTheTurnedBoxOnly)
{
    PlacedText flat(0);
    EXPECT_TRUE(flat.Hits({12, 19.5}));
    EXPECT_TRUE(flat.Hits({10.1, 19.1}));
    EXPECT_FALSE(flat.Hits({12, 20.5})) << "above the text, within the search radius";
    EXPECT_FALSE(flat.Hits({14.5, 19.5}));
    EXPECT_FALSE(flat.Hits({10.5, 23}));

    // The turned box covers x from 10 to 11 and y from 20 to 24, so the points that hit and missed
    // the flat text change places. The point at x = 9.5 is only half a unit away and still misses.
    PlacedText upright(900);
    EXPECT_TRUE(upright.Hits({10.5, 23}));
    EXPECT_FALSE(upright.Hits({12, 19.5}));
    EXPECT_FALSE(upright.Hits({9.5, 23}));

    // The marker hides the text, but the box still answers the stylus.
    upright.object.ShowMarker();
    EXPECT_TRUE(upright.Hits({10.5, 23}));
    LLIST handles;
    const Point2D inside{10.5, 21};
    // The distance argument may be null when the caller only wants the handles.
    ASSERT_TRUE(upright.object.HitTestHandles(&inside, handles, nullptr));
    ASSERT_EQ(handles.Count(), 1u);
    EXPECT_EQ(static_cast<SELECTION_POINT*>(handles.First())->Owner(), &upright.object);
    const Point2D outside{20, 20};
    EXPECT_FALSE(upright.object.HitTestHandles(&outside, handles, nullptr));
    // A miss adds nothing and does not clear the list, so the handle from the earlier hit is still
    // there.
    EXPECT_EQ(handles.Count(), 1u);
}

TEST(TextObject, MarkerReplacesTheTextAndItsBounds)
{
    PlacedText placed(0);
    WorldRect bounds{};
    placed.object.GetBounds(bounds);
    EXPECT_DOUBLE_EQ(bounds.top, 20);
    EXPECT_DOUBLE_EQ(bounds.left, 10);
    EXPECT_DOUBLE_EQ(bounds.bottom, 19);
    EXPECT_DOUBLE_EQ(bounds.right, 14);

    placed.object.Draw();
    ASSERT_EQ(placed.world.screen.drawn.size(), 1u);
    EXPECT_EQ(placed.world.screen.drawn[0].text, u"abcd");

    // The marker is found by comparing with an earlier count, so rectangles already recorded do
    // not matter.
    const std::size_t before = placed.world.screen.rectangles.size();
    placed.object.ShowMarker();
    placed.object.Draw();
    EXPECT_EQ(placed.world.screen.drawn.size(), 1u) << "no text while the marker shows";
    ASSERT_EQ(placed.world.screen.rectangles.size(), before + 1);
    const ScreenRect marker = placed.world.screen.rectangles.back();
    // The marker is 5 pixels wide, and at one pixel per unit the bounds below become 5 units wide
    // instead of the text's 4.
    EXPECT_EQ(marker.right - marker.left, 5);
    placed.object.GetBounds(bounds);
    EXPECT_NEAR(bounds.right - bounds.left, 5, Tolerance);
}

TEST(TextObject, SmallTextsShowAtTheMinimumSizeAndMetricSketchesScale)
{
    PlacedText placed(0, u"ab", -6);
    placed.world.settings.minTextDisplaySize = 7.0;
    // The stored -6 is two pixels high; under the minimum of 7.0 it is shown as -9, three pixels.
    // Only the display font is raised.
    EXPECT_EQ(placed.object.GetDisplayFont()->height, -9);
    EXPECT_EQ(placed.object.GetFont()->height, -6) << "the stored font stays";
    placed.object.Draw();
    ASSERT_EQ(placed.world.screen.drawn.size(), 1u);
    EXPECT_EQ(placed.world.screen.drawn[0].font.height, -3) << "-9 at a third of a pixel per unit";

    // Under a pixel at this zoom: nothing is drawn.
    PlacedText tiny(0, u"ab", -1);
    tiny.object.Draw();
    EXPECT_TRUE(tiny.world.screen.drawn.empty());

    PlacedText metric(0, u"ab", -12);
    metric.world.settings.currentUnit = 3;
    // The product is -3.6576, and cutting off the fraction gives -3 where rounding would give -4.
    EXPECT_EQ(metric.object.GetDisplayFont()->height, -3) << "-12 x 0.3048, truncated";
}

// Taps and bounds ask for the text's box again and again: it is measured
// once, and again only after its text, its font, the view's zoom or the
// minimum display size changed.
TEST(TextObject, MeasuredAgainOnlyAfterAChange)
{
    PlacedText placed(0, u"Den", -12);
    placed.world.settings.minTextDisplaySize = 1.0;
    TEXT_CONTAINER& text = placed.object;
    // The screen logs an entry for each measurement, so the size of the log serves as a counter.
    const auto measures = [&] { return placed.world.screen.measuredHeights.size(); };
    // Width and height of the box together.
    const auto extent = [&] {
        // Adding both sides lets one number show a change in either direction.
        WorldRect box;
        text.GetBounds(box);
        return (box.right - box.left) + std::abs(box.top - box.bottom);
    };
    const double before = extent();
    ASSERT_GT(before, 0.0);
    // Counted after the first extent, which may have to measure; from here on the stored result
    // must do.
    const std::size_t measured = measures();
    // Even a tap far from the text asks for its box, so it would show up in the count if the box
    // were measured again.
    EXPECT_FALSE(placed.Hits({500, 500}));
    EXPECT_EQ(extent(), before);
    EXPECT_EQ(measures(), measured) << "nothing changed";

    // The changes build on one another: each is applied to the state the previous one left, so
    // their order matters and each size is compared with the last one, not with the first.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"text", [&] { text.GetTextObject()->SetText(u"Dining"); }},
        {"font", [&] {
             FontRecord font = *text.GetFont();
             font.height = -24;
             text.SetFont(font);
         }},
        {"zoom", [&] { placed.world.screen.ZoomBy(0.5); }},
        {"minimum display size", [&] { placed.world.settings.minTextDisplaySize = 40.0; }},
    };
    double last = before;
    for (const auto& change : changes) {
        const std::size_t count = measures();
        change.apply();
        const double now = extent();
        // Asks for more measurements rather than exactly one, since a single refresh may measure
        // more than once.
        EXPECT_GT(measures(), count) << change.change;
        EXPECT_NE(now, last) << change.change << ": the box follows";
        last = now;
        const std::size_t after = measures();
        EXPECT_FALSE(placed.Hits({500, 500}));
        EXPECT_EQ(measures(), after) << change.change << ": measured once";
    }
}

TEST(TextObject, UnitSwitchConvertsTheAnchorBetweenFeetAndMetres)
{
    PlacedText placed;
    ASSERT_EQ(placed.object.GetUnit(), 0);
    // Going from feet to metres multiplies by 0.3048: 10 becomes 3.048 and 20 becomes 6.096. Going
    // back must restore the anchor, while unit 3 changes the unit and leaves the coordinates
    // alone.
    placed.object.SetUnit(1);
    ExpectPoint(placed.object.GetTextObject()->GetPosition(), {3.048, 6.096}, "metres");
    placed.object.SetUnit(0);
    ExpectPoint(placed.object.GetTextObject()->GetPosition(), {10, 20}, "feet again");
    placed.object.SetUnit(3);
    ExpectPoint(placed.object.GetTextObject()->GetPosition(), {10, 20}, "metric sketches keep it");
    EXPECT_EQ(placed.object.GetUnit(), 3);
}

TEST(TextObject, SelectionIsAFrameAndTheHandleMovesTheCentre)
{
    // Turned upright, the box covers x from 10 to 11 and y from 20 to 24, which puts its centre at
    // (10.5, 22).
    PlacedText placed(900);
    LLIST handles = placed.object.GetHandles();
    ASSERT_EQ(handles.Count(), 1u);
    auto* handle = static_cast<SELECTION_POINT*>(handles.First());
    Point2D at;
    ExpectPoint(*handle->GetPoint(at), {10.5, 22}, "handle on the centre");

    const std::size_t before = placed.world.screen.polygons.size();
    const std::size_t squares = placed.world.screen.rectangles.size();
    placed.object.DrawSelection();
    EXPECT_EQ(placed.world.screen.polygons.size(), before) << "nothing while not selected";
    // DrawSelection depends on the handles being selected; the same call just before drew nothing.
    placed.object.SelectAllHandles();
    placed.object.DrawSelection();
    ASSERT_EQ(placed.world.screen.polygons.size(), before + 1);
    EXPECT_EQ(placed.world.screen.polygons.back().size(), 4u);
    EXPECT_EQ(placed.world.screen.rectangles.size(), squares) << "no handle squares";

    // Moving the centre from (10.5, 22) to the origin shifts the text by (-10.5, -22), so the
    // anchor goes from (10, 20) to (-0.5, -2).
    handle->SetPoint({0, 0});
    Point2D centre;
    placed.object.GetCentre(centre);
    ExpectPoint(centre, {0, 0}, "moved centre");
    ExpectPoint(placed.object.GetTextObject()->GetPosition(), {-0.5, -2}, "moved anchor");
}

TEST(TextObject, RecordRoundTripKeepsHeightFontColourAndRotationAtAnyZoom)
{
    // Saved at a zoom where the text is a couple of pixels high, reloaded
    // at others: the height must come back as it was.
    for (const double savedAt : {268.0, 268.0 * 1.64, 268.0 * 7}) {
        // Each saving zoom is paired with each loading zoom, nine pairs in all, so a height that
        // was rounded to pixels on either side would show.
        for (const double loadedAt : {268.0, 268.0 * 0.5, 268.0 * 3.3}) {
            SCOPED_TRACE(testing::Message() << savedAt << " -> " << loadedAt);
            PlacedText placed(450, u"Den", -12);
            placed.world.screen.FitPage(savedAt);
            FontRecord font = *placed.object.GetFont();
            font.SetColour(RGB(10, 20, 30));
            font.weight = 700;
            font.italic = 1;
            font.SetFaceName(u"Courier New");
            placed.object.SetFont(font);
            placed.object.SetPage(2);

            LLIST records = ThroughStream(placed.object.Save());
            // Loads into a separate world with its own zoom, so the values can only come from the
            // records.
            TextWorld other;
            other.screen.FitPage(loadedAt);
            TEXT_CONTAINER back;
            back.Attach(&other.component, &other.members);
            back.Load(records);
            FreeRecordList(records);

            // Compares the whole font record, which also covers the escapement of 450 set by the
            // constructor.
            EXPECT_EQ(*back.GetFont(), font);
            EXPECT_EQ(back.GetTextObject()->GetText(), u"Den");
            ExpectPoint(back.GetTextObject()->GetPosition(), {10, 20}, "anchor");
            EXPECT_EQ(back.GetPage(), 2);
        }
    }
}

TEST(TextObject, RecordWithoutAFontHeightTakesItFromTheStoredBox)
{
    PlacedText placed(0, u"Den", -12);
    LLIST records = placed.object.Save();
    // Width and height travel in the rectangle's last two fields: three characters give 3, and a
    // height of 12 at three units per pixel gives 4.
    const WorldRect box = UnpackTextBox(records);
    EXPECT_DOUBLE_EQ(box.bottom, 3.0) << "the width in the third slot";
    EXPECT_DOUBLE_EQ(box.right, 4.0) << "the height in the fourth";
    // With the font height zeroed, Load has to work back from the box: 4 pixels x 3 units gives
    // 12, stored as negative like the other heights.
    WriteRecordInt32(*FindRecord(records, RecordType::Font), 0, 0);

    TEXT_CONTAINER back;
    back.Attach(&placed.world.component, &placed.world.members);
    back.Load(records);
    FreeRecordList(records);
    EXPECT_EQ(back.GetFont()->height, -12);
}

TEST(TextObject, DesktopRecordRoundTrip)
{
    PlacedText placed(900, u"Kitchen \u00e9", -30);
    FontRecord font = *placed.object.GetFont();
    font.SetColour(RGB(200, 100, 50));
    font.weight = 700;
    font.underline = 1;
    placed.object.SetFont(font);
    Point2D centre;
    placed.object.GetCentre(centre);

    VNF_TEXT_OBJECT record;
    // The version is chosen before exporting, and ThroughDesktopBytes later reads with the same
    // one.
    record.SetVersion(32, 0);
    ASSERT_EQ(placed.object.ExportDesktopText(record), 1);
    EXPECT_EQ(record.kind, VNF_TEXT_OBJECT::kFreeText);
    // Desktop text holds one byte per character here, so the accented letter becomes the single
    // byte E9 and must widen again on import.
    EXPECT_EQ(record.text.text, "Kitchen \xe9");
    // Red sits in the lowest byte, then green, then blue.
    EXPECT_EQ(record.colour, 200 + 100 * 256 + 50 * 65536);
    // The same turn is stored twice: in degrees for the record and in tenths of a degree for its
    // font.
    EXPECT_EQ(record.angle, 90.0);
    EXPECT_EQ(record.font.orientation, 900);
    EXPECT_EQ(record.font.faceName.Text(), "Tahoma");
    EXPECT_EQ(record.reference.text, "0");
    // The record's position is the centre of the text, not the anchor.
    EXPECT_NEAR(record.x, centre.x, Tolerance);
    EXPECT_NEAR(record.y, centre.y, Tolerance);
    EXPECT_DOUBLE_EQ(record.height, 30.0) << "pixels at the fitted zoom of one unit per pixel";

    const VNF_TEXT_OBJECT read = ThroughDesktopBytes(record);

    // Kept heights: the record's height decides.
    placed.world.settings.useDefaultTextHeight = 0;
    TEXT_CONTAINER kept;
    kept.Attach(&placed.world.component, &placed.world.members);
    kept.ImportDesktopText(read);
    EXPECT_EQ(*kept.GetFont(), font);
    EXPECT_EQ(kept.GetTextObject()->GetText(), u"Kitchen \u00e9");
    Point2D back;
    kept.GetCentre(back);
    ExpectPoint(back, centre, "centre");

    // The default settings give every imported text the default height.
    placed.world.settings.useDefaultTextHeight = 1;
    // The same record is imported again under the other setting: the height now comes from the
    // settings, but the turn still comes from the record.
    TEXT_CONTAINER defaulted;
    defaulted.Attach(&placed.world.component, &placed.world.members);
    defaulted.ImportDesktopText(read);
    EXPECT_EQ(defaulted.GetFont()->height, placed.world.settings.textFont.height);
    EXPECT_EQ(defaulted.GetFont()->escapement, 900);
}

TEST(TextObject, FullLengthFaceNameFromAFileKeepsItsTerminator)
{
    TextWorld world;
    VNF_TEXT_OBJECT record;
    record.SetVersion(32, 0);
    record.text.text = "x";
    // Fills the whole field so that it has no terminator of its own.
    record.font.faceName.bytes.fill('F');
    record.font.escapement = 0;
    record.font.orientation = 450;
    const VNF_TEXT_OBJECT read = ThroughDesktopBytes(record);

    TEXT_CONTAINER text;
    text.Attach(&world.component, &world.members);
    text.ImportDesktopText(read);
    const FontRecord& font = *text.GetFont();
    // The import keeps 31 characters and leaves the last of the 32 places as the terminator;
    // without it, building this string would read past the array.
    EXPECT_EQ(std::u16string(font.faceName), std::u16string(31, u'F'));
    EXPECT_EQ(font.faceName[31], 0);
    EXPECT_EQ(font.red, 0);
    EXPECT_EQ(font.escapement, 450) << "the orientation when the escapement is 0";
    EXPECT_EQ(ToLogFont(font).lfFaceName[31], 0);
}

TEST(TextObject, DesktopTextEntityLandsWithItsMiddleOnThePosition)
{
    PlacedText placed(0, u"", -3);
    VNF_OBJECT_TG_ENTITY_OBJECT entity;
    entity.SetEntityType(DesktopEntityType::kText);
    entity.payload = entity.CreateEntity(DesktopEntityType::kText);
    auto* text = entity.PayloadAs<VNF_OBJECT_TG_TEXT_OBJECT>();
    ASSERT_NE(text, nullptr);
    text->text = "abcd";
    text->x = 50;
    text->y = 60;
    // 90.04 degrees is 900.4 tenths, which the import reduces to 900.
    text->rotation = 90.04;
    placed.object.ImportDesktopEntity(entity);

    EXPECT_EQ(placed.object.GetTextObject()->GetText(), u"abcd");
    EXPECT_EQ(placed.object.GetFont()->escapement, 900);
    Point2D centre;
    placed.object.GetCentre(centre);
    // The entity's position is taken as the middle of the text, so the anchor has to be worked out
    // from the new text and its turn.
    ExpectPoint(centre, {50, 60}, "middle");

    // Any other entity changes nothing.
    VNF_OBJECT_TG_ENTITY_OBJECT line;
    line.SetEntityType(DesktopEntityType::kLine);
    line.payload = line.CreateEntity(DesktopEntityType::kLine);
    placed.object.ImportDesktopEntity(line);
    EXPECT_EQ(placed.object.GetTextObject()->GetText(), u"abcd");
}
