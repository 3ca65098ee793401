// The document root: its members built and loaded, attaching, a new
// document, the modified flag, the prompt texts and the area summary.
#include "controllink/ICCommunicationData.h"
#include "data/AreaAttributeMap.h"
#include "data/AreaDefineTable.h"
#include "data/IconFavorites.h"
#include "data/IconFolder.h"
#include "data/TextLib.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "styles/Unicode2D.h"
#include "tests/document/WorldFixture.h"

namespace {

// The key is created and closed first so that it exists when SaveToRegistry runs. A failed ASSERT
// here returns only from this helper; the calling test goes on with the failure recorded.
void StoreSettings(const SKETCH_SETTINGS& settings)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr),
        ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(settings.SaveToRegistry(), 0);
}

bool AllAttributesEnabled(const AreaAttributeMap& map, bool enabled)
{
    for (const auto& [code, entry] : map) {
        if ((entry.enabled != 0) != enabled)
            return false;
    }
    // An empty map fails whichever state was asked for, so a map that was never filled cannot pass
    // as all enabled or all disabled.
    return map.Size() != 0;
}

// Registered after the root: notes how many dialogs ran before it was
// offered a command.
class LateReceiver : public RECIEVER {
public:
    explicit LateReceiver(const DialogRecordingUi& ui) : ui_(ui) {}
    void Receive(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override
    {
        // The count is taken at the moment of the call, so it tells what had already happened when
        // this receiver's turn came.
        dialogsSeen.push_back(ui_.sketchDialogs.size());
    }
    std::vector<std::size_t> dialogsSeen;

private:
    const DialogRecordingUi& ui_;
};

} // namespace

TEST_F(WorldTest, ConstructionBuildsTheMembersAndLoadsTheDefaultsWhenNothingIsStored)
{
    WORLD& w = MakeWorld();
    const WorldMembers& m = *w.Members();
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_EQ(m.controller, controllers[0]);
    EXPECT_EQ(controllers[0]->attachedTo, nullptr) << "attached only with the shell";
    ASSERT_NE(m.holder, nullptr);
    EXPECT_EQ(m.holder, w.Holder());
    ASSERT_NE(m.settings, nullptr);
    SKETCH_SETTINGS defaults;
    defaults.SetDefaults();
    // Comparing the serialized bytes checks all stored fields at once, so a field added to that
    // form is covered here too.
    EXPECT_EQ(m.settings->ToBytes(), defaults.ToBytes());
    ASSERT_NE(m.areaDefinitions, nullptr);
    EXPECT_NE(m.areaDefinitions->FindCode(u"CUST"), nullptr) << "the built-in tree with the user's own code";
    EXPECT_NE(m.areaDefinitions->FindCode(u"GLA1"), nullptr);
    ASSERT_NE(m.textLibrary, nullptr);
    EXPECT_FALSE(m.textLibrary->Entries().empty());
    ASSERT_NE(m.areaAttributes, nullptr);
    // The expected state is read from the defaults and not written out, so the check holds
    // whichever way that default is set.
    EXPECT_TRUE(AllAttributesEnabled(*m.areaAttributes, defaults.perDeviceAreaDisplay != 0));
    ASSERT_NE(m.iconFavorites, nullptr);
    EXPECT_EQ(m.iconFavorites->Favorites().size(), 20u) << "the built-in favourites";
    ASSERT_NE(m.iconFolder, nullptr);
    EXPECT_FALSE(m.iconFolder->IsLoaded()) << "the catalogue is read when first asked";
    EXPECT_FALSE(w.IsModified());
    EXPECT_EQ(w.GetState(), 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(WorldTest, StoredSettingsDecideTheAreaDisplay)
{
    // Both values are run because one of them equals the default and would pass even if the stored
    // settings were ignored.
    for (const std::uint8_t perDevice : {0, 1}) {
        SKETCH_SETTINGS stored;
        stored.SetDefaults();
        stored.perDeviceAreaDisplay = perDevice;
        // This value shows that the stored settings were really read, apart from what the area
        // display does with them.
        stored.zoomFactor = 0.5;
        StoreSettings(stored);
        // Each pass needs a new root, as the attribute map is filled from the settings while the
        // root is built.
        WORLD& w = MakeWorld();
        EXPECT_EQ(w.Members()->settings->zoomFactor, 0.5);
        EXPECT_TRUE(AllAttributesEnabled(*w.Members()->areaAttributes, perDevice != 0)) << int(perDevice);
    }
}

TEST_F(WorldTest, ANewerAreaCodeTableIsReportedReplacedInMemoryAndKept)
{
    VNFile_DATFile newer;
    AREADEFINETABLE::BuildDefault(newer);
    // The content is the default table; it is the version number alone that makes the file count
    // as newer.
    newer.SetVersion(6, VNFile_DATFile::kFlags);
    const std::string bytes = WriteAreaCodeTable(newer);
    WriteFile(u"VNWDDA1.DAT", bytes);

    WORLD& w = MakeWorld(true);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, u"Error");
    EXPECT_NE(w.Members()->areaDefinitions->FindCode(u"CUST"), nullptr);
    // Save is tried before the file is read back, so the byte comparison below also proves that
    // the refused save wrote nothing.
    EXPECT_FALSE(w.Members()->areaDefinitions->Save());
    EXPECT_EQ(ReadFile(u"VNWDDA1.DAT"), bytes);

    shown.clear();
    MakeWorld(false);
    EXPECT_TRUE(shown.empty()) << "without the message flag the file is refused silently";
}

TEST_F(WorldTest, AttachRegistersBeforeTheControllerAndSetsUpTheDocument)
{
    WORLD& w = MakeWorld();
    // The two units start out different, so the 3 expected after attaching can only have been
    // taken over from the default.
    w.Members()->settings->defaultUnit = 3;
    w.Members()->settings->currentUnit = 0;
    FixedPrompts prompts;
    Controller().statusText = &prompts;
    w.Attach(&block);

    EXPECT_EQ(Controller().attachedTo, &block);
    EXPECT_EQ(Controller().attachedMembers, w.Members());
    EXPECT_EQ(w.Members()->settings->currentUnit, 3);
    EXPECT_EQ(ui.GetHolder(), w.Members()->holder);
    EXPECT_TRUE(w.Holder()->CreateObject(ObjectType::Line, 1, nullptr)) << "the store is attached";

    // The state was 0 without the shell. Now it and the four texts come from the prompts given to
    // the controller, which shows that the root passes these questions on.
    EXPECT_EQ(w.GetState(), 7);
    MULTIFONT_UNICODE2D prompt;
    MULTIFONT_UNICODE2D entry;
    MULTIFONT_UNICODE2D first;
    MULTIFONT_UNICODE2D second;
    w.GetPromptText(prompt);
    w.GetEntryText(entry);
    w.GetSegmentTexts(first, second);
    EXPECT_EQ(prompt.GetText(), u"prompt");
    EXPECT_EQ(entry.GetText(), u"entry");
    EXPECT_EQ(first.GetText(), u"first");
    EXPECT_EQ(second.GetText(), u"second");

    // The controller registers itself while attached; the root is offered
    // every command first.
    LateReceiver late(ui);
    ui.AddCommandReceiver(&late);
    // Receivers are called in the order they registered. The root opens its dialog first, so the
    // late receiver notes 1; a 0 would mean that it was reached before the root.
    ui.OnCommand(0, 40041); // "Page"
    EXPECT_EQ(ui.sketchDialogs, std::vector<std::int32_t>{0});
    EXPECT_EQ(late.dialogsSeen, std::vector<std::size_t>{1}) << "the root handled the command first";
    // The receiver is a local object while the router belongs to the fixture, so it must be taken
    // out before it goes out of scope.
    ui.RemoveCommandReceiver(&late);
}

TEST_F(WorldTest, NewDocumentReplacesOnlyTheControllerAndTheStore)
{
    WORLD& w = MakeAttachedWorld();
    // This is a copy of the pointers, not a reference, because NewDocument changes the member
    // block in place and the old values are needed for comparison.
    const WorldMembers before = *w.Members();
    w.Members()->settings->defaultUnit = 3;
    OBJECTSTUB* line = w.Holder()->CreateObject(ObjectType::Line, 1, nullptr);
    ASSERT_NE(line, nullptr);
    // From here to the zoom, everything a new document has to reset is put out of its initial
    // state: a second page, a drawable, the modified flag and the view.
    w.Holder()->AppendPage();
    ui.AddDrawable(line->GetObject());
    w.SetModified();
    screen.ZoomBy(0.5);
    ASSERT_EQ(ui.GetState().zoomed, 1);

    EXPECT_EQ(w.NewDocument(), 0);

    const WorldMembers& after = *w.Members();
    EXPECT_EQ(destroyedControllers, 1);
    ASSERT_EQ(controllers.size(), 2u);
    EXPECT_EQ(after.controller, controllers[1]);
    EXPECT_EQ(controllers[1]->attachedTo, &block);
    EXPECT_EQ(controllers[1]->centred, 1);
    ASSERT_NE(after.holder, nullptr);
    EXPECT_EQ(ui.GetHolder(), after.holder);
    // The new store is known by its content, one page and no objects. Its address would prove
    // little, since a new object can land where a freed one stood.
    EXPECT_EQ(w.Holder()->GetPageCount(), 1);
    LLIST objects;
    w.Holder()->ListObjects(objects);
    EXPECT_EQ(objects.Count(), 0);
    EXPECT_TRUE(ui.Drawables().empty());
    EXPECT_EQ(after.settings, before.settings);
    EXPECT_EQ(after.areaDefinitions, before.areaDefinitions);
    EXPECT_EQ(after.textLibrary, before.textLibrary);
    EXPECT_EQ(after.areaAttributes, before.areaAttributes);
    // Without this check the comparison below would also pass if both pointers were null.
    EXPECT_NE(after.iconFavorites, nullptr);
    EXPECT_EQ(after.iconFavorites, before.iconFavorites);
    EXPECT_EQ(after.iconFolder, before.iconFolder);
    EXPECT_EQ(after.settings->currentUnit, 3);
    EXPECT_FALSE(w.IsModified());
    EXPECT_EQ(ui.GetState().zoomed, 0);
    ASSERT_EQ(screen.pages.size(), 1u);
    EXPECT_EQ(screen.pages.begin()->first, 1);
    // The expected frame is computed from the settings in force, so it follows the default form
    // and scale instead of fixed numbers.
    const PageFrame fresh = MakePageFrame(after.settings->defaultPageForm, after.settings->defaultPageScale);
    EXPECT_EQ(screen.pages[1].right, fresh.right);
    EXPECT_EQ(screen.pages[1].top, fresh.top);

    ICCommunicationData summary;
    w.BuildCommunicationData(summary);
    EXPECT_EQ(summary.GetPageCount(), 1);
}

TEST_F(WorldTest, NewDocumentNeedsTheShell)
{
    WORLD& w = MakeWorld();
    OBJECT_HOLDER* store = w.Holder();
    // The result is 0 here as well, although nothing is replaced. A caller cannot tell from it
    // whether a new document was made.
    EXPECT_EQ(w.NewDocument(), 0);
    EXPECT_EQ(w.Holder(), store);
    EXPECT_EQ(destroyedControllers, 0);
}

TEST_F(WorldTest, TheModifiedFlagFollowsEditsMergesAndSaves)
{
    WORLD& w = MakeAttachedWorld();
    EXPECT_EQ(w.SetModified(), 0);
    EXPECT_TRUE(w.IsModified());
    EXPECT_EQ(w.ClearModified(), 0);
    EXPECT_FALSE(w.IsModified());

    OBJECT_HOLDER imported;
    PageStore frames;
    frames.pages[1] = MakePageFrame(256, 12.0);
    // The imported store holds no objects, yet merging it with one page frame is enough to set the
    // flag.
    w.Holder()->MergePages(imported, frames);
    EXPECT_TRUE(w.IsModified()) << "a merge changes the document";
}

TEST_F(WorldTest, AreasClosedFollowsTheStore)
{
    WORLD& w = MakeAttachedWorld();
    EXPECT_TRUE(w.AreAreasClosed()) << "no areas";
    AddRectangleArea(*w.Holder(), 1, 20, 30, u"GLA1");
    AddRectangleArea(*w.Holder(), 1, 5, 5, u"P/P", u"", 1.0, Outline::Polyline);
    EXPECT_TRUE(w.AreAreasClosed()) << "a closed area, and a polyline that is no area";
    // One open area turns the answer although the closed one is still there. An open outline that
    // is no area would not count.
    AddRectangleArea(*w.Holder(), 1, 10, 12, u"GAR", u"", 1.0, Outline::Open);
    EXPECT_FALSE(w.AreAreasClosed()) << "an open area";
}

TEST_F(WorldTest, WithoutAControllerMakerTheDocumentHasNoToolsAndNothingBreaks)
{
    // An empty maker is a valid argument: the controller pointer stays null, and the root has to
    // check it before passing anything on.
    world = std::make_unique<WORLD>(false, WORLD::ControllerMaker{});
    world->Attach(&block);
    EXPECT_EQ(world->Members()->controller, nullptr);
    EXPECT_EQ(world->GetState(), 0);
    for (const std::int32_t code : {0, 4, 7, 24, 25, 27, 28, 30, 31, 33, 34, 35})
        world->Receive(0, 0, code, 0);
    EXPECT_NE(world->Holder(), nullptr);
    EXPECT_TRUE(shown.empty());
}
