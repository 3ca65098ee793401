#include <gtest/gtest.h>

#include "editing/ControlSelector.h"
#include "tests/document/WorldFixture.h"
#include "tests/editing/ToolControllerFixture.h"

namespace {

using ToolControllerWorldTest = WorldTest;

TEST_F(ToolControllerWorldTest, TheDocumentRootMakesTheToolControllerByDefault)
{
    world = std::make_unique<WORLD>(false, CONTROL_SELECTOR::Make);
    block.world = world.get();
    world->Attach(&block);
    CONTROL_SELECTOR* first = world->Members()->tools;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(world->Members()->controller, first);
    EXPECT_EQ(ui.GetControlSelector(), first);
    EXPECT_EQ(ui.GetInputResponder(), static_cast<FOCII*>(&first->Cursor()));
    EXPECT_EQ(world->GetState(), first->GetStatusText()->GetState());
}

TEST_F(ToolControllerWorldTest, NewReplacesTheControllerAndLeavesNothingOfTheOldOneInTheRouter)
{
    world = std::make_unique<WORLD>(false, CONTROL_SELECTOR::Make);
    block.world = world.get();
    world->Attach(&block);
    world->NewDocument();
    CONTROL_SELECTOR* second = world->Members()->tools;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(world->Members()->controller, second);
    EXPECT_EQ(ui.GetControlSelector(), second);
    EXPECT_EQ(ui.GetInputResponder(), static_cast<FOCII*>(&second->Cursor()));
    // Input, commands and a further New reach only the live controller.
    ui.OnChar(0, u'q');
    for (const std::int32_t code : {13, 19, 22})
        ui.OnCommand(0, static_cast<std::uint32_t>(code));
    world->NewDocument();
    EXPECT_EQ(world->Members()->controller, world->Members()->tools);
    world.reset();
    EXPECT_EQ(ui.GetControlSelector(), nullptr);
    EXPECT_EQ(ui.GetInputResponder(), nullptr);
}

// What runs after a dialog finds the controller through the members: they
// must name the document's own controller, and never one deleted.
TEST(ToolControllerMembersTest, OnlyTheDocumentsControllerEntersTheMembersAndLeavesThemWhenDeleted)
{
    ComponentBlock shell;
    WorldMembers members;
    auto own = std::make_unique<CONTROL_SELECTOR>();
    CONTROL_SELECTOR stranger;
    members.controller = own.get();
    stranger.Attach(&shell, &members);
    EXPECT_EQ(members.tools, nullptr);
    own->Attach(&shell, &members);
    EXPECT_EQ(members.tools, own.get());
    stranger.Attach(&shell, &members);
    EXPECT_EQ(members.tools, own.get()) << "another controller leaves the document's in place";
    own.reset();
    EXPECT_EQ(members.tools, nullptr);
}

TEST(ToolControllerMembersTest, TheCurrentControllerIsFoundOnlyThroughADocumentRoot)
{
    EXPECT_EQ(CONTROL_SELECTOR::Current(nullptr), nullptr);
    const ComponentBlock noDocument;
    EXPECT_EQ(CONTROL_SELECTOR::Current(&noDocument), nullptr);
}

// A document root whose sketch dialogs can run a step of their own, as a
// dialog's message loop may open another sketch.
class ToolControllerDialogTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        block.userInterface = &ui;
        block.worldScreen = &screen;
        ui.Attach(&block, nullptr, nullptr, nullptr);
        world = std::make_unique<WORLD>(false, CONTROL_SELECTOR::Make);
        block.world = world.get();
        world->Attach(&block);
    }
    void TearDown() override
    {
        world.reset();
        DataFileTest::TearDown();
    }

    DialogNotingUi ui;
    RecordingScreen screen;
    ComponentBlock block;
    std::unique_ptr<WORLD> world;
};

TEST_F(ToolControllerDialogTest, ADocumentReplacedDuringReopenLeavesTheRestToTheNewController)
{
    CONTROL_SELECTOR* old = world->Members()->tools;
    ui.during = [this] { world->NewDocument(); };
    old->Receive(0, 0, ToolCommand::ReopenClosedArea, 0);
    CONTROL_SELECTOR* current = world->Members()->tools;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(ui.sketchDialogs, (std::vector<std::int32_t>{SketchDialog::ReopenArea}));
    EXPECT_EQ(current->Cursor().GetCursorStyle(), 0);
}

} // namespace
