/*
 * Checks an object store through a StoreWorld, which joins the store to a screen, settings, an
 * input router and a controller that the tests can inspect. Objects are reached through stubs: a
 * caller holds a stub with a key and marks its object deleted, which hides the object from
 * queries, and a later purge destroys it. Further tests cover hit testing, selection, drawing
 * order, bounds, area reports and the store's registration with the router. Each test builds its
 * own StoreWorld, so no state passes from one to another.
 */
#include <functional>

#include <gtest/gtest.h>

#include "controllink/ICCommunicationData.h"
#include "objects/AreaContainer.h"
#include "tests/document/StoreFixture.h"

namespace {

// A null id leaves the choice of area id to the store; a non-null one is taken as given, even when
// another area already has it. The result is null when the store makes no object, and the callers
// here dereference it without a check.
AREA_CONTAINER* NewArea(StoreWorld& world, std::int32_t page = 1, const std::int32_t* id = nullptr)
{
    OBJECTSTUB* stub = world.store.CreateObject(ObjectType::Area, page, id);
    return stub ? static_cast<AREA_CONTAINER*>(stub->GetObject()) : nullptr;
}

// A closed rectangle area of the code, name and factor.
AREA_CONTAINER* RectangleArea(StoreWorld& world, double width, double height, const char16_t* code,
    const char16_t* name, double factor, std::int32_t page = 1)
{
    return AddRectangleArea(world.store, page, width, height, code, name, factor);
}

// Counts what ListObjects hands out, so an object marked deleted is missing from the count even
// before a purge destroys it.
std::size_t LiveCount(const OBJECT_HOLDER& store)
{
    LLIST objects;
    store.ListObjects(objects);
    return objects.Count();
}

TEST(ObjectStore, FactoryMakesTheDrawingTypesOnlyAfterInit)
{
    OBJECT_HOLDER loose;
    EXPECT_EQ(loose.CreateObject(ObjectType::Area, 1, nullptr), nullptr) << "not attached";

    StoreWorld world;
    // These codes are refused by an attached store too, so the null result comes from the code and
    // not from a missing Init. A refusal must also leave no half-made entry behind, which the
    // count of 0 shows.
    for (std::int32_t code : {0, 1, 8, 11, 12, 13, 14, 15, 17, -1})
        EXPECT_EQ(world.store.CreateObject(code, 1, nullptr), nullptr) << "type " << code;
    EXPECT_EQ(LiveCount(world.store), 0u);

    for (std::int32_t code : {3, 4, 5, 6, 7, 9, 10, 16}) {
        OBJECTSTUB* made = world.store.CreateObject(code, 1, nullptr);
        ASSERT_NE(made, nullptr) << "type " << code;
        EXPECT_EQ(made->GetObject()->GetTypeCode(), code);
    }
    // Empties the store of the eight objects just made, so that the checks below start from a
    // known state.
    world.store.PurgeObjects(false);
    EXPECT_EQ(LiveCount(world.store), 0u);

    OBJECTSTUB* stub = world.store.CreateObject(ObjectType::Area, 2, nullptr);
    ASSERT_NE(stub, nullptr);
    EXPECT_TRUE(stub->IsLive());
    EXPECT_EQ(stub->GetObject()->GetPage(), 2);
    EXPECT_EQ(stub->GetObject()->Components(), &world.component);
    EXPECT_EQ(world.store.FindWrapper(stub->GetObject()), stub);
}

// The counter starts at 0, and an id given by the caller does not move it: the ids come out as 0,
// 40, 1, and the next is 2. Given ids may repeat, in which case a lookup finds the area made
// first.
TEST(ObjectStore, AreaIdsComeFromTheCounterUnlessGiven)
{
    StoreWorld world;
    const std::int32_t given = 40;
    EXPECT_EQ(NewArea(world)->Member().AreaIdRef(), 0);
    EXPECT_EQ(NewArea(world, 1, &given)->Member().AreaIdRef(), 40);
    EXPECT_EQ(NewArea(world)->Member().AreaIdRef(), 1);
    EXPECT_EQ(world.store.GetNextAreaId(), 2);
    AREA_SHAPE_OBJECT* first = world.store.FindAreaById(40);
    NewArea(world, 1, &given);
    EXPECT_EQ(world.store.FindAreaById(40), first) << "the first area of an id is found";
    EXPECT_EQ(world.store.FindAreaById(7), nullptr);
}

TEST(ObjectStore, DeletedObjectsGoAtThePurgeAndTheirStubsWhenNoKeyIsLeft)
{
    StoreWorld world;
    Probe* kept = world.AddProbe({0, 0});
    Probe* gone = world.AddProbe({5, 5});
    Probe* held = world.AddProbe({9, 9});
    OBJECTSTUB* goneStub = world.store.FindWrapper(gone);
    OBJECTSTUB* heldStub = world.store.FindWrapper(held);
    int editor = 0;
    // A key keeps a stub alive, and any address can serve as one. The mark is set while the key is
    // held; dropping the key afterwards leaves nothing to keep this stub beyond the purge.
    goneStub->AddKey(&editor);
    goneStub->MarkDeletedFor(&editor);
    goneStub->RemoveKey(&editor);
    heldStub->AddKey(&editor);
    // The key stays on this stub, unlike the one above, so the purge may destroy the object but
    // not the stub.
    heldStub->MarkDeletedFor(&editor);

    EXPECT_EQ(LiveCount(world.store), 1u) << "marked objects leave every query at once";
    // The purge is started from the router here, which passes it on to the holder set on it.
    world.ui.SetHolder(&world.store);
    world.ui.PurgeDeletedObjects();
    EXPECT_EQ(world.ui.Drawables().size(), 1u) << "both deleted objects are destroyed";
    // Only the held stub may be looked at now. The other one had no key when the purge ran, so its
    // pointer must not be used again.
    EXPECT_FALSE(heldStub->IsValid());

    // The held stub survives until its key goes and the next purge runs.
    EXPECT_EQ(heldStub->KeyCount(), 1u);
    heldStub->RemoveKey(&editor);
    world.store.PurgeDeleted();
    LLIST objects;
    world.store.ListObjects(objects);
    EXPECT_EQ(objects.First(), kept);
}

TEST(ObjectStore, APurgeRepeatsWhileDetachingReleasesMore)
{
    StoreWorld world;
    Probe* area = world.AddProbe({0, 0});
    Probe* symbol = world.AddProbe({1, 1});
    OBJECTSTUB* symbolStub = world.store.FindWrapper(symbol);
    // Detaching the first marks the second deleted, as an area does with
    // the symbol attached to it.
    area->releases = symbolStub;
    OBJECTSTUB* areaStub = world.store.FindWrapper(area);
    areaStub->AddKey(area);
    areaStub->MarkDeletedFor(area);
    areaStub->RemoveKey(area);
    world.store.PurgeDeleted();
    EXPECT_EQ(LiveCount(world.store), 0u);
    EXPECT_TRUE(world.ui.Drawables().empty());
}

// Every way an area goes takes its entries of what is subtracted from what
// with it, as the area subtracted and as the area subtracted from: an area
// made later where it lived, or the area left, never reaches it.
TEST(ObjectStore, AnAreaThatGoesLeavesNoEntryOfWhatIsSubtractedFromWhat)
{
    // Takes the usual path of a deletion: key, mark, key dropped, then purge. On return the area
    // is destroyed and the caller's reference to it dangles.
    const auto purge = [](StoreWorld& world, AREA_CONTAINER& area) {
        OBJECTSTUB* stub = world.store.FindWrapper(&area);
        stub->AddKey(&world);
        stub->MarkDeletedFor(&world);
        stub->RemoveKey(&world);
        world.store.PurgeDeleted();
    };
    struct Case {
        const char* name;
        std::int32_t page;
        // The inner area is the one subtracted, the outer the one it is subtracted from. Two of
        // the cases capture the purge helper by reference, so it has to outlive the table.
        std::function<void(StoreWorld&, AREA_CONTAINER& outer, AREA_CONTAINER& inner)> remove;
        // Tells whether the inner area is still alive after the removal, and with that whether it
        // may be dereferenced.
        bool innerStays;
    };
    const Case cases[] = {
        {"its page deleted", 2, [](StoreWorld& w, AREA_CONTAINER&, AREA_CONTAINER&) { w.store.DeletePage(2); }, false},
        {"the only page cleared", 1, [](StoreWorld& w, AREA_CONTAINER&, AREA_CONTAINER&) { w.store.DeletePage(1); },
            false},
        {"the area subtracted from deleted", 1, [&](StoreWorld& w, AREA_CONTAINER& o, AREA_CONTAINER&) { purge(w, o); },
            true},
        {"the area subtracted deleted", 1, [&](StoreWorld& w, AREA_CONTAINER&, AREA_CONTAINER& i) { purge(w, i); },
            false},
        {"every object purged", 1, [](StoreWorld& w, AREA_CONTAINER&, AREA_CONTAINER&) { w.store.PurgeObjects(false); },
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreWorld world;
        // DeletePage ignores a page beyond the page count, so without a second page the first case
        // would remove nothing.
        world.store.AppendPage();
        AREA_CONTAINER* outer = RectangleArea(world, 10, 10, u"GLA1", u"Living", 1.0, c.page);
        AREA_CONTAINER* inner = RectangleArea(world, 5, 5, u"BSMT", u"Stairs", 1.0, c.page);
        SubtractFrom(*inner, *outer);
        // Taken while the area is alive, since the removal may destroy it.
        const AREA_SHAPE_OBJECT* innerShape = &inner->Member();
        // The entry must exist before the removal, or the null result afterwards would prove
        // nothing.
        ASSERT_EQ(world.store.GetParentArea(innerShape), &outer->Member());
        c.remove(world, *outer, *inner);
        // Only compared: a key left behind would be found for an area made
        // at the same address.
        EXPECT_EQ(world.store.GetParentArea(innerShape), nullptr);
        if (c.innerStays)
            inner->Member().RecomputeArea(false); // reaches the area subtracted from when its entry stayed
    }
}

TEST(ObjectStore, HitTestingPrefersTheUpperObject)
{
    StoreWorld world;
    Probe* lower = world.AddProbe({0, 0});
    Probe* upper = world.AddProbe({0, 0});
    // The distance is both input and output: it holds the largest distance accepted on entry and
    // that of the hit on return. That is why it is set back to 2.0 before each call.
    double best = 2.0;
    EXPECT_EQ(world.store.HitTestObjects({0, 0}, best), upper->handle) << "both at distance 0";
    EXPECT_EQ(best, 0.0);

    upper->fixedDistance = 0.5;
    best = 2.0;
    EXPECT_EQ(world.store.HitTestObjects({0, 0}, best), upper->handle) << "0.5 above beats 0 below";
    EXPECT_EQ(best, 0.5);

    // At 3.0 the upper object lies beyond the limit of 2.0, so the lower one at distance 0 is
    // found at last. Order decides only among objects within reach.
    upper->fixedDistance = 3.0;
    best = 2.0;
    EXPECT_EQ(world.store.HitTestObjects({0, 0}, best), lower->handle);

    // Page 1 is current, so the lower object drops out, and the upper one is still out of reach at
    // 3.0.
    lower->SetPage(2);
    best = 2.0;
    EXPECT_EQ(world.store.HitTestObjects({0, 0}, best), nullptr) << "objects of other pages are passed over";
}

TEST(ObjectStore, SelectingTheHandleUnderThePenUsesTheUnitsTolerance)
{
    StoreWorld world;
    // Seen from the origin the two handles are 0.6 and 1.5 away, yet only one of them is selected.
    world.AddProbe({0, 0.6});
    world.AddProbe({0, 1.5});
    EXPECT_TRUE(world.store.SelectHandleAt({0, 0}));
    ASSERT_EQ(world.controller.selections.size(), 1u);
    EXPECT_EQ(world.controller.selections[0].size(), 1u);

    // The metric tolerance lies between the two distances tried: 0.6 is a hit, while 0.7 from the
    // point (0, -0.1) is a miss. Toggling from that same point still hits, as its reach does not
    // depend on the unit.
    world.settings.currentUnit = 3;
    EXPECT_TRUE(world.store.SelectHandleAt({0, 0}));
    EXPECT_FALSE(world.store.SelectHandleAt({0, -0.1})) << "0.7 away in a metric sketch";
    EXPECT_TRUE(world.store.ToggleHandleAt({0, -0.1})) << "toggling keeps 2 units";
}

TEST(ObjectStore, TogglingSelectsOrDeselectsAWholeObject)
{
    StoreWorld world;
    Probe* probe = world.AddProbe({0, 0});
    EXPECT_TRUE(world.store.ToggleHandleAt({0, 0}));
    ASSERT_EQ(world.controller.selections.size(), 1u);
    EXPECT_EQ(world.controller.selections[0], std::vector<SELECTION_POINT*>{probe->handle});

    // Handing a selection to the controller does not mark the handles here, so the test marks them
    // itself before toggling again.
    probe->SelectAllHandles();
    EXPECT_TRUE(world.store.ToggleHandleAt({0, 0}));
    EXPECT_EQ(world.controller.selections.size(), 1u) << "nothing left to select";
    // Both toggles asked for a close, including the one that had no selection to hand over.
    EXPECT_EQ(world.controller.closeRequests, 2);
    probe->DeselectAllHandles();
    EXPECT_FALSE(world.store.ToggleHandleAt({50, 50}));
    EXPECT_EQ(world.controller.selections.size(), 1u) << "a miss with nothing selected hands nothing over";

    // The rectangle's order is top, left, bottom, right, with top above bottom. This one spans -1
    // to 1 both ways and holds the handle at the origin; {10, 5, 5, 10} spans 5 to 10 and misses
    // it.
    world.store.SelectHandlesInRect({1, -1, -1, 1});
    EXPECT_EQ(world.controller.selections.size(), 2u);
    world.store.SelectHandlesInRect({10, 5, 5, 10});
    EXPECT_EQ(world.controller.selections.size(), 2u) << "no handle inside";
    // Toggling a rectangle hands over the selected handles outside it together with the unselected
    // ones inside it. An empty result is not handed over, so the count stays at 2 for the first
    // rectangle and reaches 3 for the second.
    probe->SelectAllHandles();
    world.store.ToggleHandlesInRect({1, -1, -1, 1});
    EXPECT_EQ(world.controller.selections.size(), 2u) << "the selected handle inside leaves";
    world.store.ToggleHandlesInRect({10, 5, 5, 10});
    ASSERT_EQ(world.controller.selections.size(), 3u) << "a selected handle outside stays";
    EXPECT_EQ(world.controller.selections[2], std::vector<SELECTION_POINT*>{probe->handle});
}

TEST(ObjectStore, DrawingOrderFollowsBringToFrontAndSendToBack)
{
    StoreWorld world;
    Probe* a = world.AddProbe({0, 0});
    Probe* b = world.AddProbe({0, 0});
    world.store.SendToBack(b);
    double best = 2.0;
    EXPECT_EQ(world.store.HitTestObjects({0, 0}, best), a->handle);
    world.store.BringToFront(b);
    best = 2.0;
    EXPECT_EQ(world.store.HitTestObjects({0, 0}, best), b->handle);
    // The last drawable is the topmost one, so the drawing order has to agree with the order used
    // for hit testing.
    EXPECT_EQ(world.ui.Drawables().back(), b->Receiver());
}

TEST(ObjectStore, BoundsOfTheCurrentPageOrTheView)
{
    StoreWorld world;
    WorldRect view;
    world.screen.GetViewRect(view);
    WorldRect bounds{1, 1, 1, 1};
    // Without objects the bounds are those of the view, and the values passed in are overwritten.
    world.store.GetBounds(bounds);
    EXPECT_EQ(bounds.top, view.top);
    world.AddProbe({2, 3});
    world.AddProbe({-4, 7});
    // Lies on another page, so it must not stretch the bounds: the two probes of page 1 alone give
    // left -4, right 2, top 7 and bottom 3.
    world.AddProbe({100, 100}, 2);
    world.store.GetBounds(bounds);
    EXPECT_EQ(bounds.left, -4);
    EXPECT_EQ(bounds.right, 2);
    EXPECT_EQ(bounds.top, 7);
    EXPECT_EQ(bounds.bottom, 3);
}

TEST(ObjectStore, AreasAreReportedForTheControl)
{
    StoreWorld world;
    RectangleArea(world, 20, 30, u"GLA1", u"Living", 1.0);
    RectangleArea(world, 10, 12.5, u"GAR", u"Garage", 0.5);
    world.store.AppendPage();
    RectangleArea(world, 3, 4, u"GBA1", u"Shed", 1.0, 2);
    // Neither this polyline nor the area without sides below is reported, so three records come
    // out of five objects.
    NewArea(world)->Member().SetKind(AREA_SHAPE_OBJECT::KindPolyline);
    NewArea(world); // no side

    EXPECT_TRUE(world.store.HasOpenArea()) << "the area without sides is open";
    ICCommunicationData data;
    world.store.BuildCommunicationData(data);
    EXPECT_EQ(data.GetPageCount(), 2);
    EXPECT_TRUE(data.GetFileName().empty());
    ASSERT_EQ(data.GetAreas().Count(), 3);
    struct Expected {
        const char16_t* code;
        const char16_t* name;
        double size;
        double perimeter;
        std::int32_t page;
        std::int32_t index;
        double multiplier;
    };
    // The size is width times height times factor, as in 10 x 12.5 x 0.5 = 62.5, while the
    // perimeter leaves the factor out: 2 x (10 + 12.5) = 45. The index runs on across pages, so
    // the area on page 2 has index 2.
    const Expected expected[] = {
        {u"GLA1", u"Living", 600.0, 100.0, 1, 0, 1.0},
        {u"GAR", u"Garage", 62.5, 45.0, 1, 1, 0.5}, // the size counts the factor
        {u"GBA1", u"Shed", 12.0, 14.0, 2, 2, 1.0},
    };
    for (std::uint32_t i = 0; i < 3; ++i) {
        AreaCommunication record;
        data.GetAreas().GetAt(record, i);
        EXPECT_EQ(record.code, expected[i].code);
        EXPECT_EQ(record.name, expected[i].name);
        EXPECT_DOUBLE_EQ(record.size, expected[i].size);
        EXPECT_DOUBLE_EQ(record.perimeter, expected[i].perimeter);
        EXPECT_EQ(record.page, expected[i].page);
        EXPECT_EQ(record.index, expected[i].index);
        EXPECT_EQ(record.multiplier, expected[i].multiplier);
    }

    // The mark alone is enough for the open area to vanish from the queries below; no purge is
    // needed.
    world.store.MarkEmptyAreasDeleted();
    EXPECT_FALSE(world.store.HasOpenArea());
    LLIST areas;
    world.store.ListAreas(areas);
    EXPECT_EQ(areas.Count(), 3u) << "the polyline is no area";
}

TEST(ObjectStore, ANewStoreReportsOnePageAndNoAreas)
{
    StoreWorld world;
    ICCommunicationData data;
    world.store.BuildCommunicationData(data);
    EXPECT_EQ(data.GetPageCount(), 1);
    EXPECT_EQ(data.GetAreas().Count(), 0);
    EXPECT_EQ(world.store.CommentTable().lines.size(), 33u);
    // Lines are counted from 0, so this is the twelfth of the 33 that a new store already holds.
    EXPECT_EQ(world.store.CommentTable().lines[11].text, "Comment Table 2");
    EXPECT_EQ(world.store.DesktopUnitCode(), 5);
}

} // namespace

namespace {

TEST(ObjectStore, TextMarkersAndTheDefaultTextFollowTheSettings)
{
    StoreWorld world;
    auto* text = static_cast<FONT_OBJECT*>(world.store.CreateObject(ObjectType::Text, 1, nullptr)->GetObject());
    // Hidden first, so that a marker shown below can only come from UpdateMarkers.
    text->HideMarker();
    world.settings.showTextMarkers = 1;
    world.store.UpdateMarkers();
    EXPECT_TRUE(text->IsMarkerShown());
    world.settings.showTextMarkers = 0;
    world.store.UpdateMarkers();
    EXPECT_FALSE(text->IsMarkerShown());

    // Texts that already exist take the new default font as well, not only those made later.
    world.settings.textFont.height = -27;
    world.store.ApplyDefaultTextFont();
    EXPECT_EQ(text->GetFont()->height, -27);
}

} // namespace

namespace {

TEST(ObjectStore, RegistersWithTheInputRouterAndLeavesOnlyItsOwnRegistration)
{
    StoreWorld world;
    EXPECT_EQ(world.ui.GetHolder(), &world.store);
    {
        OBJECT_HOLDER other;
        other.Init(&world.ui, nullptr, nullptr, nullptr, nullptr, nullptr, &world.component, &world.members);
        // Init has registered the other store with the router. Giving the registration back before
        // the scope ends means that its destructor finds a foreign holder, which it must leave
        // alone.
        world.ui.SetHolder(&world.store);
    }
    EXPECT_EQ(world.ui.GetHolder(), &world.store);
    {
        OBJECT_HOLDER replacing;
        replacing.Init(&world.ui, nullptr, nullptr, nullptr, nullptr, nullptr, &world.component, &world.members);
    }
    // The replacing store was still registered when it was destroyed, so it cleared the entry. The
    // holder it had displaced does not come back by itself.
    EXPECT_EQ(world.ui.GetHolder(), nullptr);
}

} // namespace
