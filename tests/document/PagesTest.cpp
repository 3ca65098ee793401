/*
 * Checks how inserting, deleting, appending and merging pages renumber a store's objects and page
 * frames. Most tests run tables of cases: Build lays out a document whose frames carry telltale
 * scales, one change is made, and ObjectPages and FrameScales read the outcome back. The merge
 * tests build a second store with frames of its own and move its content into the document. The
 * last test covers the catalogue of page forms and the frames computed from it.
 */
#include <functional>
#include <gtest/gtest.h>

#include "objects/AreaContainer.h"
#include "tests/document/StoreFixture.h"

namespace {

// The scale expected of a frame that the store makes itself. It cannot be mistaken for the
// hundreds and thousands that the tests give to their own frames.
constexpr double NewFrameScale = 12.0;

// A document of n pages whose frames are told apart by their scales
// (100 x page) and with one probe on each listed page.
void Build(StoreWorld& world, std::int32_t pages, std::int32_t current, const std::vector<std::int32_t>& objects)
{
    // A new store already has one page, so one page needs no append, and a page count below that
    // cannot be built.
    while (world.store.GetPageCount() < pages)
        world.store.AppendPage();
    // Has to follow the appends, since each of them makes a frame with its own scale.
    for (auto& [page, frame] : world.screen.pages)
        frame.scale = 100.0 * page;
    for (std::int32_t page : objects)
        world.AddProbe({0, 0}, page);
    // Comes last, when all the pages exist, because a page beyond the count is ignored.
    world.store.SetCurrentPage(current);
}

// Gives the page numbers in the order of the store's list, not sorted by page. An empty list gives
// a null first item and so an empty result.
std::vector<std::int32_t> ObjectPages(const OBJECT_HOLDER& store)
{
    LLIST objects;
    store.ListObjects(objects);
    std::vector<std::int32_t> pages;
    for (void* item = objects.First(); item; item = objects.Next())
        pages.push_back(static_cast<SELECTABLE_OBJECT*>(item)->GetPage());
    return pages;
}

// A frame that moved shows as its telltale scale at another position: {100, 300} means that the
// frame of the old page 2 is gone and that of page 3 took its place.
std::vector<double> FrameScales(const PageStore& frames)
{
    std::vector<double> scales;
    for (const auto& [page, frame] : frames.pages)
        scales.push_back(frame.scale);
    return scales;
}

// The object lists hold one page number per probe. Page 0 belongs to no page, and such objects
// must survive each change with their number kept.
struct PageCase {
    const char* name;
    std::int32_t pages;
    std::int32_t current;
    std::vector<std::int32_t> objects;
    std::function<void(OBJECT_HOLDER&)> change;
    std::int32_t expectedPages;
    std::int32_t expectedCurrent;
    std::vector<std::int32_t> expectedObjects;
    std::vector<double> expectedFrames;
};

TEST(Pages, InsertAndDeleteRenumberObjectsAndFrames)
{
    // Inserting page 2 of 3 moves objects and frames from page 2 on up by one, so 1, 2, 3, 0
    // become 1, 3, 4, 0, and the new page becomes current. Deleting page 2 drops its objects and
    // moves page 3 down to 2. When the last page goes while current, the page before it becomes
    // current. The only page is emptied and gets a fresh frame, but the count stays 1.
    const PageCase cases[] = {
        {"insert before page 1", 1, 1, {1}, [](OBJECT_HOLDER& s) { s.InsertPage(1); }, 2, 1, {2},
            {NewFrameScale, 100}},
        {"insert page 2 of 3", 3, 3, {1, 2, 3, 0}, [](OBJECT_HOLDER& s) { s.InsertPage(2); }, 4, 2, {1, 3, 4, 0},
            {100, NewFrameScale, 200, 300}},
        {"delete the current page 2 of 3", 3, 2, {1, 2, 3, 0}, [](OBJECT_HOLDER& s) { s.DeletePage(2); }, 2, 2,
            {1, 2, 0}, {100, 300}},
        {"delete the last page while current", 3, 3, {1, 2, 3}, [](OBJECT_HOLDER& s) { s.DeletePage(3); }, 2, 2,
            {1, 2}, {100, 200}},
        {"delete the only page", 1, 1, {1, 0, 1}, [](OBJECT_HOLDER& s) { s.DeletePage(1); }, 1, 1, {0},
            {NewFrameScale}},
        {"pages out of range", 2, 2, {1, 2},
            [](OBJECT_HOLDER& s) {
                s.InsertPage(0);
                // With two pages, 3 is already out of range for an insertion: a page at the end
                // comes only from AppendPage.
                s.InsertPage(3);
                s.DeletePage(-1);
                s.DeletePage(3);
                s.SetCurrentPage(0);
                s.SetCurrentPage(3);
            },
            2, 2, {1, 2}, {100, 200}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoreWorld world;
        Build(world, c.pages, c.current, c.objects);
        c.change(world.store);
        EXPECT_EQ(world.store.GetPageCount(), c.expectedPages);
        EXPECT_EQ(world.store.GetCurrentPage(), c.expectedCurrent);
        EXPECT_EQ(ObjectPages(world.store), c.expectedObjects);
        EXPECT_EQ(FrameScales(world.screen), c.expectedFrames);
        WorldRect shown;
        WorldRect expected;
        world.screen.GetFrameRect(shown);
        // Indexing adds an entry for a missing page, so the frames had to be compared before this
        // line.
        const PageFrame& frame = world.screen.pages[c.expectedCurrent];
        expected = {frame.top, frame.left, frame.bottom, frame.right};
        EXPECT_EQ(shown.top, expected.top) << "the renderer shows the current page's frame";
    }
}

TEST(Pages, AppendedPagesTakeTheFormAtTheDefaultScale)
{
    StoreWorld world;
    // The screen is passed twice: the fourth argument is the store for the page frames, which
    // Import below fills with its own.
    world.store.Init(&world.ui, &world.screen, &world.settings, &world.screen, nullptr, &world.controller,
        &world.component, &world.members);
    world.settings.defaultPageScale = 12.0;
    // The result is the number of the new page; appending does not make it current.
    EXPECT_EQ(world.store.AppendPage(), 2);
    EXPECT_EQ(world.store.GetCurrentPage(), 1);
    const PageFrame frame = world.screen.pages[2];
    EXPECT_EQ(frame.scale, 12.0);
    // The form is 7.77 wide and 6.2 high, which at scale 12 gives a frame 93.24 wide and 74.4 high
    // with its lower left corner at the origin.
    EXPECT_DOUBLE_EQ(frame.top, 6.2 * 12.0);
    EXPECT_DOUBLE_EQ(frame.right, 7.77 * 12.0);
    EXPECT_EQ(frame.left, 0.0);
    EXPECT_EQ(frame.bottom, 0.0);

    OBJECT_HOLDER detached;
    EXPECT_EQ(detached.AppendPage(), 1) << "no page store";
}

// An import built beside the document: same settings and contexts, its own
// page frames.
struct Import {
    explicit Import(StoreWorld& world)
    {
        store.Init(nullptr, nullptr, &world.settings, &frames, nullptr, nullptr, &world.component, &world.members);
    }

    Probe* Add(std::int32_t page)
    {
        // The cast holds only because a ProbeStore makes a Probe for this object type.
        auto* probe = static_cast<Probe*>(store.CreateObject(ObjectType::Rectangle, page, nullptr)->GetObject());
        return probe;
    }

    // Declared before the store, which keeps a pointer to it: members are destroyed in reverse
    // order, so the frames outlive the store.
    PageStore frames;
    ProbeStore store;
};

// The imported page numbers are those of the import before the merge; the expected ones are those
// of the document after it.
struct MergeCase {
    const char* name;
    std::int32_t pages;
    std::vector<std::int32_t> objects;
    std::vector<std::int32_t> importedFrames;
    std::int32_t importedPages;
    std::vector<std::int32_t> importedObjects;
    std::int32_t expectedPages;
    std::vector<std::int32_t> expectedObjects;
    std::vector<double> expectedFrames;
};

TEST(Pages, MergingAddsTheImportedPages)
{
    // Imported pages follow the document's own: with three pages there, 1 and 2 become 4 and 5,
    // and an object on page 0 lands on 3. An empty document adds nothing to the numbers, so its
    // blank page is replaced and two pages remain. In the last case frame 3 is missing from the
    // import and is made anew.
    const MergeCase cases[] = {
        {"two pages into three", 3, {1, 3}, {1, 2}, 2, {1, 2, 0}, 5, {1, 3, 4, 5, 3},
            {100, 200, 300, 1000, 2000}},
        {"into an empty document", 1, {}, {1, 2}, 2, {2, 1}, 2, {2, 1}, {1000, 2000}},
        // A pocket import makes frames 2..n only: page 1 still gets one.
        {"an import without the frame of page 1", 2, {1}, {2, 3}, 3, {1, 3}, 5, {1, 3, 5},
            {100, 200, NewFrameScale, 2000, 3000}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoreWorld world;
        Build(world, c.pages, 1, c.objects);
        Import import(world);
        // The appends raise the page count but also make frames, which are thrown away before the
        // listed ones are put in.
        while (import.store.GetPageCount() < c.importedPages)
            import.store.AppendPage();
        import.frames.pages.clear();
        for (std::int32_t page : c.importedFrames)
            import.frames.pages[page] = PageFrame{1000.0 * page, 1, 0, 0, 1};
        for (std::int32_t page : c.importedObjects)
            import.Add(page);

        world.store.MergePages(import.store, import.frames);
        EXPECT_EQ(world.store.GetPageCount(), c.expectedPages);
        EXPECT_EQ(ObjectPages(world.store), c.expectedObjects);
        EXPECT_EQ(FrameScales(world.screen), c.expectedFrames);
        LLIST left;
        import.store.ListObjects(left);
        EXPECT_EQ(left.Count(), 0u) << "the import owns nothing any more";
    }
}

TEST(Pages, MergedAreasTakeIdsAfterTheDocumentsOwn)
{
    StoreWorld world;
    world.store.CreateObject(ObjectType::Area, 1, nullptr);
    const std::int32_t high = 6;
    // This id was given, not counted, yet the merge has to go past it: the imported areas start at
    // 7, after the highest id in the document.
    world.store.CreateObject(ObjectType::Area, 1, &high);
    Import import(world);
    import.frames.pages[1] = PageFrame{};
    // The id is a copy, so its address is good for the length of the CreateObject call.
    auto area = [&](std::int32_t id) {
        auto* container = static_cast<AREA_CONTAINER*>(import.store.CreateObject(ObjectType::Area, 1, &id)->GetObject());
        // A side, so that the merge keeps it.
        container->Member().SetStartPoint(0, 0);
        container->Member().AddLine(10, 0, true);
        return &container->Member();
    };
    AREA_SHAPE_OBJECT* outer = area(0);
    AREA_SHAPE_OBJECT* inner = area(6);
    // The 6 means the imported inner area, not the document's own area 6. When the inner area
    // becomes 8 the entry must follow it, while 99 matches no imported area.
    outer->SubAreaIdsRef() = {6, 99};

    world.store.MergePages(import.store, import.frames);
    EXPECT_EQ(outer->AreaIdRef(), 7);
    EXPECT_EQ(inner->AreaIdRef(), 8);
    EXPECT_EQ(outer->SubAreaIdsRef(), (std::vector<std::int32_t>{8, 99})) << "an id outside the import stays";
    // The same pointer is found after the merge, so the object itself moved over and was not
    // copied.
    EXPECT_EQ(world.store.FindAreaById(8), inner);
    const AREA_CONTAINER* next =
        static_cast<AREA_CONTAINER*>(world.store.CreateObject(ObjectType::Area, 1, nullptr)->GetObject());
    EXPECT_EQ(const_cast<AREA_CONTAINER*>(next)->Member().AreaIdRef(), 9) << "new areas never reuse an id";
}

TEST(PageForms, CatalogueOfTwentyFormsAndEmptyEntriesForOthers)
{
    VNF_FormStore forms;
    EXPECT_EQ(forms.Count(), 20u);
    const PVN_FormInfo& legal = forms.GetForm(256);
    EXPECT_EQ(legal.title, u"Standard Legal");
    EXPECT_EQ(legal.code, u"Vrn8100-w Vorn2");
    EXPECT_EQ(legal.width, 7.77);
    EXPECT_EQ(legal.height, 6.2);
    // An unknown id is no failure: it adds an empty form to the store, which raises the count from
    // 20 to 21.
    const PVN_FormInfo& unknown = forms.GetForm(300);
    EXPECT_EQ(unknown.id, 0);
    EXPECT_EQ(unknown.width, 0.0);
    EXPECT_TRUE(unknown.title.empty());
    EXPECT_EQ(forms.Count(), 21u);
    PVN_FormInfo copy(forms.GetForm(32768));
    EXPECT_EQ(copy.id, 32768);
    EXPECT_EQ(copy.height, 10.55);

    // Form 260 is 8 wide and 10 high, so scale 12 gives 96 and 120.
    const PageFrame frame = MakePageFrame(260, 12.0);
    EXPECT_EQ(frame.scale, 12.0);
    EXPECT_EQ(frame.top, 120.0);
    EXPECT_EQ(frame.left, 0.0);
    EXPECT_EQ(frame.bottom, 0.0);
    EXPECT_EQ(frame.right, 96.0);
}

} // namespace
