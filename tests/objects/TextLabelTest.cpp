/*
 * Tests how text labels are placed, worded, drawn, found, given up and saved, on a store and a
 * screen held in memory. The tests build a world of their own, attach an owner to it and let the
 * owner create the labels, which they then reach through GetLabelAt. A draw goes from the label to
 * its owner's UpdateLabel and then to the screen, so the counting owner and the recorded texts
 * show both ends of that path. A label given up by its owner stays in the store until
 * PurgeDeleted, so detaching comes before purging.
 */
#include "objects/TextLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "formats/DesktopText.h"
#include "objects/ObjectStub.h"
#include "objects/RecordPack.h"
#include "objects/TextInfoObject.h"
#include "tests/objects/TextFixture.h"

namespace {

constexpr double Tolerance = 1e-9;

// An owner that counts the refreshes it is asked for.
class CountingOwner : public OBJ_TEXTINFO {
public:
    // Keeps the last arguments beside the count, so that a test can tell which label asked as well
    // as how often.
    std::int32_t UpdateLabel(std::int32_t ordinal, std::int32_t kind) override
    {
        ++updates;
        lastOrdinal = ordinal;
        lastKind = kind;
        return 0;
    }
    void ApplyDefaultStyle() override {}
    void Draw() override {}
    void ExtendBounds(WorldRect&) override {}
    void GetBounds(WorldRect&) override {}

    int updates = 0;
    std::int32_t lastOrdinal = 0;
    std::int32_t lastKind = 0;
};

// A label of the store whose text is w x h world units on a view of one
// pixel per world unit.
struct LabelWorld {
    // Settings and character width are in place before the owner creates the label, and the text
    // is set last, once the font it is measured with is known.
    explicit LabelWorld(const char16_t* text = u"ab")
    {
        world.settings.minTextDisplaySize = 0;
        // At one pixel per character and per world unit "ab" is 2 units wide; the anchors expected
        // below subtract half of that, 1.
        world.screen.charWidth = 1;
        owner.Attach(&world.component, &world.members);
        const std::int32_t ordinal = owner.CreateLabel(0);
        // Ordinals count from 1, while GetLabelAt counts from 0.
        EXPECT_EQ(ordinal, 1);
        label = dynamic_cast<TEXT_INFO*>(owner.GetLabelAt(0));
        FontRecord font = *label->GetFont();
        font.height = -3;
        label->SetFont(font);
        label->SetLabelText(text);
    }

    // The upper left corner of the text, with y growing upwards: a 2 x 1 box centred on (10, 5)
    // has its anchor at (9, 5.5).
    Point2D Anchor() const { return label->GetTextObject()->GetPosition(); }

    // Declared before the owner, which is attached to its component and members: members are
    // destroyed in reverse order, so the world outlives the owner.
    TextWorld world;
    CountingOwner owner;
    // Borrowed from the owner and not deleted here.
    TEXT_INFO* label = nullptr;
};

} // namespace

// The anchor is the segment's middle moved back by half the text width along the reading
// direction: from (0, 0) to (10, 0) that is 5 - 1 = 4. Swapping the ends changes nothing, and a
// segment without length counts as level, so (3, 3) gives 3 - 1 = 2.
TEST(TextLabel, PlacedAlongSegmentsReadingUpOrRightAndHangingBelow)
{
    struct Case {
        Point2D p;
        Point2D q;
        std::int32_t escapement;
        Point2D anchor;
    } cases[] = {
        {{0, 0}, {10, 0}, 0, {4, 0}},
        {{10, 0}, {0, 0}, 0, {4, 0}},
        {{0, 10}, {0, 0}, 900, {0, 4}},
        {{0, 0}, {0, 10}, 900, {0, 4}},
        {{3, 3}, {3, 3}, 0, {2, 3}},
    };
    for (const Case& c : cases) {
        // A new label for each case, so that an escapement left by the case before cannot pass for
        // this one's.
        LabelWorld placed;
        placed.label->PlaceAlongSegment(c.p, c.q);
        EXPECT_EQ(placed.label->GetFont()->escapement, c.escapement);
        EXPECT_NEAR(placed.Anchor().x, c.anchor.x, Tolerance);
        EXPECT_NEAR(placed.Anchor().y, c.anchor.y, Tolerance);
    }

    // Tenths of a degree, truncated; the box turns by whole degrees.
    LabelWorld slanted;
    // 30.06 degrees are 300.6 tenths: truncation gives 300 where rounding would give 301.
    const double angle = 30.06 * std::numbers::pi / 180;
    slanted.label->PlaceAlongSegment({0, 0}, {10 * std::cos(angle), 10 * std::sin(angle)});
    EXPECT_EQ(slanted.label->GetFont()->escapement, 300);
    SegmentRecord box;
    slanted.label->GetTextBox(box);
    // Unturned, the diagonal of the 2 x 1 box runs to the right and down, at atan2(-1, 2). The
    // turn adds exactly 30 degrees; the lost 0.06 degrees would be about 0.001 radians, far beyond
    // the tolerance.
    const double diagonal = std::atan2(-1.0, 2.0) + std::numbers::pi / 6;
    EXPECT_NEAR(std::atan2(box.end.y - box.start.y, box.end.x - box.start.x), diagonal, Tolerance);
}

// On an arc only x is shifted by half the width, from (5, 5) to (4, 5), as the text hangs below
// the curve. Centring in a rectangle also raises the anchor by half the height: the middle (10, 5)
// gives (9, 5.5).
TEST(TextLabel, PlacedUnderTheMiddleOfAnArcAndCentredOnPoints)
{
    LabelWorld placed;
    // A half circle over the chord from (10, 0) to (0, 0), its middle at (5, 5).
    placed.label->PlaceAlongArc({{10, 0}, {0, 0}, std::numbers::pi, 1, 0});
    EXPECT_EQ(placed.label->GetFont()->escapement, 0);
    EXPECT_NEAR(placed.Anchor().x, 4, Tolerance);
    EXPECT_NEAR(placed.Anchor().y, 5, Tolerance);

    placed.label->CentreInRect({10, 0, 0, 20});
    EXPECT_NEAR(placed.Anchor().x, 9, Tolerance);
    EXPECT_NEAR(placed.Anchor().y, 5.5, Tolerance);
    EXPECT_EQ(placed.label->GetFont()->escapement, 0);
}

TEST(TextLabel, SuffixFollowsTheUnit)
{
    LabelWorld labelled;
    TEXT_INFO& label = *labelled.label;
    EXPECT_EQ(std::u16string(label.GetSuffix()), u"'") << "feet after attaching in an imperial sketch";
    labelled.world.settings.decimalPlaces = 0;
    label.SetMeasureText(12.25);
    // 12.25 is exact in binary, so this shows a half rounded up at one decimal; rounding halves to
    // even would give 12.2.
    EXPECT_EQ(label.GetTextObject()->GetText(), u"12.3'");
    EXPECT_EQ(labelled.world.settings.decimalPlaces, 1) << "decimal places of 0 become 1 in the settings";

    struct Case {
        std::int32_t sketchUnit;
        std::int32_t unit;
        const char16_t* suffix;
    } cases[] = {{0, 3, u""}, {0, 0, u"'"}, {0, 1, u""}, {0, 4, u"'"}, {2, 0, u""}};
    for (const Case& c : cases) {
        // Has to be set before SetUnit, whose suffix depends on both: unit 0 gives a foot mark
        // with sketch unit 0 and nothing with 2.
        labelled.world.settings.currentUnit = c.sketchUnit;
        label.SetUnit(c.unit);
        EXPECT_EQ(std::u16string(label.GetSuffix()), c.suffix) << c.sketchUnit << " " << c.unit;
        EXPECT_EQ(label.GetUnit(), -1) << "the label's own unit stays";
    }
}

TEST(TextLabel, DrawsOnlyOnItsPageAfterItsOwnerRefreshedIt)
{
    LabelWorld labelled;
    TEXT_INFO& label = *labelled.label;
    EXPECT_EQ(label.GetPage(), HiddenPage);
    label.Draw();
    EXPECT_EQ(labelled.owner.updates, 0) << "a hidden label is not refreshed";
    EXPECT_TRUE(labelled.world.screen.drawn.empty());

    labelled.owner.SetLabelPage(0, 1);
    label.Draw();
    EXPECT_EQ(labelled.owner.updates, 1);
    EXPECT_EQ(labelled.owner.lastOrdinal, 1);
    EXPECT_EQ(labelled.world.screen.drawn.size(), 1u);

    // Drawn in the owner's colour; its own colour comes back afterwards.
    const FontRecord stored = *label.GetFont();
    label.SetOwnerColour(255, 0, 0, true);
    label.Draw();
    EXPECT_EQ(labelled.world.screen.drawn.back().font.Colour(), RGB(255, 0, 0));
    EXPECT_EQ(*label.GetFont(), stored);
}

// Every label's draw asks its owner for it by kind: the answer follows each
// change of the labels' stubs and of the owner's labels, asked before and after.
TEST(TextLabel, LabelsFoundByKindFollowTheirStubsAndTheOwner)
{
    TextWorld world;
    CountingOwner owner;
    owner.Attach(&world.component, &world.members);
    owner.CreateLabel(0);
    owner.CreateLabel(1);
    SELECTABLE_OBJECT* first = owner.GetLabelAt(0);
    SELECTABLE_OBJECT* second = owner.GetLabelAt(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Asked before anything changes, so that an answer remembered here would show up as stale in
    // the steps below.
    EXPECT_EQ(owner.FindLabel(2), nullptr);
    EXPECT_EQ(owner.FindLabel(1), second);
    EXPECT_EQ(owner.FindLabel(0), first);

    OBJECTSTUB* stub = world.store.FindWrapper(first);
    ASSERT_NE(stub, nullptr);
    stub->Clear();
    EXPECT_EQ(owner.FindLabel(0), nullptr) << "the store let go of the label";
    EXPECT_EQ(owner.FindLabel(1), second);
    stub->SetObject(first);
    EXPECT_EQ(owner.FindLabel(0), first);
    stub->RemoveKey(&owner);
    EXPECT_EQ(owner.FindLabel(0), nullptr) << "the owner may no longer reach it";
    stub->AddKey(&owner);
    EXPECT_EQ(owner.FindLabel(0), first);

    owner.DetachLabels();
    EXPECT_EQ(owner.FindLabel(0), nullptr);
    EXPECT_EQ(owner.FindLabel(1), nullptr);
    // The new label is the first in place but has kind 1, so the lookup below succeeds by kind and
    // not by position.
    owner.CreateLabel(1);
    SELECTABLE_OBJECT* again = owner.GetLabelAt(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(owner.FindLabel(1), again);
    owner.DetachLabels();
    world.store.PurgeDeleted();
}

// The owner is on the heap so that it can be destroyed while the label lives on. A link left in
// the label would make its Draw call a deleted object.
TEST(TextLabel, GivenUpLabelNeverCallsItsFormerOwner)
{
    TextWorld world;
    auto* owner = new CountingOwner;
    owner->Attach(&world.component, &world.members);
    owner->CreateLabel(0);
    auto* label = dynamic_cast<TEXT_INFO*>(owner->GetLabelAt(0));
    ASSERT_NE(label, nullptr);
    // A hidden label does not ask its owner on drawing, so without a page the Draw below would
    // prove nothing.
    label->SetPage(1);

    owner->DetachLabels();
    delete owner;
    // Until the store purges it the label still sits in the drawing list.
    label->Draw();
    OBJ_TEXTINFO* former = nullptr;
    std::int32_t ordinal = -1;
    label->GetOwner(former, ordinal);
    EXPECT_EQ(former, nullptr);
    world.store.PurgeDeleted();
}

TEST(TextLabel, RecordsStartWithOrdinalAndKindAndExportAsLabels)
{
    LabelWorld labelled(u"14.5'");
    labelled.label->SetKind(3);
    LLIST records = labelled.label->Save();
    const auto* first = static_cast<const StorageRecord*>(records.First());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, RecordType::LabelHead);
    // The head record holds the ordinal in its first four bytes and the kind in the next four.
    EXPECT_EQ(ReadRecordInt32(*first, 0), 1);
    EXPECT_EQ(ReadRecordInt32(*first, 4), 3);

    TEXT_INFO back;
    back.Attach(&labelled.world.component, &labelled.world.members);
    back.Load(records);
    // Freed before the loaded label is examined, so the checks below can only pass on data the
    // label holds itself.
    FreeRecordList(records);
    EXPECT_EQ(back.GetKind(), 3);
    EXPECT_EQ(back.GetTextObject()->GetText(), u"14.5'");
    EXPECT_EQ(back.GetFont()->height, -3);

    VNF_TEXT_OBJECT record;
    EXPECT_EQ(labelled.label->ExportDesktopText(record), 1);
    EXPECT_EQ(record.kind, VNF_TEXT_OBJECT::kLabel);
    EXPECT_EQ(record.text.text, "14.5'");

    TEXT_INFO copy;
    // Kind, suffix and ordinal come along, the owner does not; the ordinal variable starts at 0 so
    // that the 1 must come from the copy.
    copy.AssignLabel(*labelled.label);
    EXPECT_EQ(copy.GetKind(), 3);
    EXPECT_EQ(std::u16string(copy.GetSuffix()), u"'");
    OBJ_TEXTINFO* owner = nullptr;
    std::int32_t ordinal = 0;
    copy.GetOwner(owner, ordinal);
    EXPECT_EQ(owner, nullptr) << "the copy belongs to whoever made it";
    EXPECT_EQ(ordinal, 1);
}
