#include <gtest/gtest.h>

#include <memory>

#include "objects/ObjectStub.h"
#include "objects/TextContainer.h"
#include "tests/editing/ToolControllerFixture.h"

namespace {

TEST_F(ToolControllerTest, AttachingMakesTheCursorTheInputTargetAndOpensTheBaseTool)
{
    EXPECT_EQ(ui.GetInputResponder(), static_cast<FOCII*>(&tools.Cursor()));
    EXPECT_EQ(ui.GetControlSelector(), &tools);
    ASSERT_EQ(tools.GetEditorDepth(), 1);
    EXPECT_EQ(TopKind(), EditorKind::Default);
    EXPECT_EQ(Top()->GetMode(), 4);
}

TEST_F(ToolControllerTest, ToolCommandsOpenTheirEditorsOnNewObjects)
{
    struct Case {
        std::int32_t code;
        std::int32_t kind;
        std::int32_t objectType; // 0: the editor draws no object
    };
    const Case cases[] = {
        {ToolCommand::Circle, EditorKind::Circle, ObjectType::Circle},
        {ToolCommand::Box, EditorKind::Rectangle, ObjectType::Rectangle},
        {ToolCommand::Arc, EditorKind::Arc, ObjectType::Arc},
        {ToolCommand::Line, EditorKind::Line, ObjectType::Line},
        {ToolCommand::MultiLine, EditorKind::Poly, ObjectType::Area},
        {ToolCommand::FreeForm, EditorKind::FreeForm, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        tools.Receive(0, 0, c.code, 0);
        ASSERT_EQ(tools.GetEditorDepth(), 2);
        EXPECT_EQ(TopKind(), c.kind);
        EXPECT_EQ(Top()->GetMode(), 0);
        OBJECTSTUB* bound = Top()->BoundObject();
        if (c.objectType == 0) {
            EXPECT_EQ(bound, nullptr);
        } else {
            ASSERT_NE(bound, nullptr);
            EXPECT_EQ(bound->GetObject()->GetTypeCode(), c.objectType);
        }
        tools.RequestCloseEditors();
        InputEvent();
        EXPECT_EQ(tools.GetEditorDepth(), 1);
    }
    EXPECT_TRUE(notices.empty());
}

TEST_F(ToolControllerTest, SelectedObjectsOpenOneEditorEachInEditMode)
{
    OBJECTSTUB* line = store.CreateObject(ObjectType::Line, 1, nullptr);
    OBJECTSTUB* text = store.CreateObject(ObjectType::Text, 1, nullptr);
    OBJECTSTUB* box = store.CreateObject(ObjectType::Rectangle, 1, nullptr);
    // Every handle of the line is listed; the line opens one editor.
    LLIST handles = line->GetObject()->GetHandles();
    ASSERT_GT(handles.Count(), 1u);
    handles.Concat(text->GetObject()->GetHandles());
    handles.Concat(box->GetObject()->GetHandles());
    tools.SelectObjects(handles);
    EXPECT_EQ(tools.GetEditorDepth(), 1);
    InputEvent();
    ASSERT_EQ(tools.GetEditorDepth(), 4);
    // Opened in selection order, so the last stands on top.
    const std::pair<OBJECTSTUB*, std::int32_t> expected[] = {
        {box, EditorKind::Rectangle}, {text, EditorKind::Text}, {line, EditorKind::Line}};
    for (const auto& [stub, kind] : expected) {
        auto* editor = static_cast<OBJECT_EDITOR*>(tools.Cursor().PopResponder());
        EXPECT_EQ(editor->BoundObject(), stub);
        EXPECT_EQ(editor->GetKind(), kind);
        EXPECT_EQ(editor->GetMode(), 1);
        tools.QueueRemoval(editor);
    }
    InputEvent();
    EXPECT_EQ(destroyed, 3);
}

TEST_F(ToolControllerTest, ANewToolIsRefusedWhileAnotherOperationIsActive)
{
    tools.Receive(0, 0, ToolCommand::Line, 0);
    tools.Receive(0, 0, ToolCommand::Circle, 0);
    EXPECT_EQ(tools.GetEditorDepth(), 2);
    EXPECT_EQ(TopKind(), EditorKind::Line);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], BusyNotice);
    // Reopen and Area Properties need the base tool alone.
    tools.Receive(0, 0, ToolCommand::ReopenClosedArea, 0);
    tools.Receive(0, 0, ToolCommand::AreaProperties, 0);
    tools.Receive(0, 0, ToolCommand::DefineArea, 0);
    EXPECT_TRUE(ui.sketchDialogs.empty());
    EXPECT_EQ(notices.size(), 4u);
}

TEST_F(ToolControllerTest, AnAreaEditorOnTopLetsANewToolStartAboveIt)
{
    ASSERT_NE(tools.StartArea(nullptr), nullptr);
    EXPECT_EQ(Top()->GetMode(), 0);
    tools.Receive(0, 0, ToolCommand::Circle, 0);
    EXPECT_EQ(TopKind(), EditorKind::Circle);
    EXPECT_EQ(tools.GetEditorDepth(), 3);
    tools.RequestCloseEditors();
    InputEvent();
    // A second area over an open area editor draws in its own mode.
    tools.StartArea(nullptr);
    tools.StartArea(nullptr);
    EXPECT_EQ(Top()->GetMode(), 9);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ToolControllerTest, FreeFormOnTopNamesItselfAndASecondPressStopsIt)
{
    tools.Receive(0, 0, ToolCommand::FreeForm, 0);
    tools.Receive(0, 0, ToolCommand::Line, 0);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], FreeFormNotice);
    tools.Receive(0, 0, ToolCommand::FreeForm, 0);
    EXPECT_EQ(tools.GetEditorDepth(), 1);
    EXPECT_EQ(destroyed, 0);
    InputEvent();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ToolControllerTest, ReopenAndAreaPropertiesRunTheirDialogsWithTheBaseToolAlone)
{
    tools.Receive(0, 0, ToolCommand::ReopenClosedArea, 0);
    tools.Receive(0, 0, ToolCommand::AreaProperties, 0);
    tools.Receive(0, 0, ToolCommand::DefineArea, 0);
    tools.Receive(0, 0, ToolCommand::TextLibrary, 0);
    tools.Receive(0, 0, ToolCommand::PageProperties, 0);
    EXPECT_EQ(ui.sketchDialogs, (std::vector<std::int32_t>{5, 6, 1, 4}));
    EXPECT_EQ(ui.pageDialogs, 1);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ToolControllerTest, AFinishedEditorIsRemovedAndDeletedAfterTheInputEvent)
{
    tools.Receive(0, 0, ToolCommand::Line, 0);
    FakeResponder* line = Top();
    tools.CaptureInput(line);
    line->Finish();
    line->Finish();
    // Still there while the event that finished it is handled.
    EXPECT_EQ(tools.GetEditorDepth(), 2);
    EXPECT_EQ(destroyed, 0);
    InputEvent();
    EXPECT_EQ(tools.GetEditorDepth(), 1);
    EXPECT_EQ(tools.Cursor().CapturedResponder(), nullptr);
    EXPECT_EQ(destroyed, 1);
    InputEvent();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ToolControllerTest, ClosingEditorsFromInsideAnEditorsCallLeavesItAliveUntilTheEventEnds)
{
    tools.Receive(0, 0, ToolCommand::Line, 0);
    FakeResponder* line = Top();
    tools.CaptureInput(line);
    // As an object command of the editor's own menu closes every editor:
    // the editor is still called after the close.
    line->during = [this] { tools.CloseEditors(); };
    line->answer = 1;
    tools.MoveLocation({3, 4}, LocationSource::Set);
    EXPECT_EQ(tools.GetEditorDepth(), 1);
    EXPECT_EQ(tools.Cursor().CapturedResponder(), nullptr);
    EXPECT_EQ(destroyed, 0);
    InputEvent();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ToolControllerTest, AnEditorThatFinishesAsItIsDeletedIsNotTouchedAgain)
{
    tools.Receive(0, 0, ToolCommand::Line, 0);
    Top()->finishOnDestroy = true;
    tools.CloseEditors();
    InputEvent();
    EXPECT_EQ(destroyed, 1);
    InputEvent();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ToolControllerTest, ACloseAllAbortsEveryEditorAboveTheBase)
{
    tools.StartArea(nullptr);
    tools.Receive(0, 0, ToolCommand::Circle, 0);
    Top()->Finish();
    tools.RequestCloseEditors();
    InputEvent();
    EXPECT_EQ(tools.GetEditorDepth(), 1);
    EXPECT_EQ(TopKind(), EditorKind::Default);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(ToolControllerTest, SelectAllWhileAToolHoldsTheInputIsRefused)
{
    OBJECTSTUB* box = store.CreateObject(ObjectType::Rectangle, 1, nullptr);
    tools.Receive(0, 0, ToolCommand::FreeForm, 0);
    tools.CaptureInput(Top());
    tools.Receive(0, 0, ToolCommand::SelectAll, 0);
    EXPECT_EQ(notices, (std::vector<std::u16string>{FreeFormNotice}));
    EXPECT_EQ(box->GetObject()->GetSelectedHandles().Count(), 0u);
    tools.ReleaseInput();
    // Without the capture the open editors close and the page is selected.
    tools.Receive(0, 0, ToolCommand::SelectAll, 0);
    EXPECT_EQ(tools.GetEditorDepth(), 2);
    EXPECT_EQ(TopKind(), EditorKind::Rectangle);
    InputEvent();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ToolControllerTest, KindsWithoutAnEditorYetAreRefusedByTheFactory)
{
    EditorFactory program;
    for (std::uint32_t kind = 0; kind < EditorFactory::KindCount; ++kind) {
        ASSERT_NE(program.Entry(kind), nullptr);
        EXPECT_FALSE(program.Entry(kind)->className.empty());
    }
    EXPECT_EQ(program.Entry(EditorFactory::KindCount), nullptr);
    tools.Factory() = program;
    tools.Receive(0, 0, ToolCommand::Line, 0);
    EXPECT_EQ(tools.GetEditorDepth(), 1);
    EXPECT_EQ(tools.CreateEditor(12, 1, nullptr), nullptr);
}

TEST_F(ToolControllerTest, ACloneIsNamedForItsSourceOffsetAndLeftForTheBaseToolToPlace)
{
    AREA_CONTAINER* source = AddRectangleArea(store, 1, 12.0, 9.0, u"LIV", u"Living Room 1234");
    AreaDefinition definition = *source->Member().GetDefinition();
    definition.postCode = 77;
    definition.labelsLineColour = 1;
    source->SetDefinition(definition);
    tools.Receive(0, 0, ToolCommand::Line, 0);
    tools.CloneArea(*source);
    // The open line tool was closed; the clone's editor is open over the
    // base tool, which waits in Move Selection.
    ASSERT_EQ(tools.GetEditorDepth(), 2);
    ASSERT_EQ(TopKind(), EditorKind::Area);
    auto* clone = static_cast<AREA_CONTAINER*>(Top()->BoundObject()->GetObject());
    ASSERT_NE(clone, source);
    EXPECT_EQ(tools.Cursor().FindResponderByObject(nullptr)->GetMode(), 8);
    const AreaDefinition* cloned = clone->Member().GetDefinition();
    EXPECT_EQ(DefinitionText(cloned->name), u"Clone of Living Room");
    EXPECT_EQ(DefinitionText(cloned->code), u"LIV");
    EXPECT_EQ(cloned->postCode, 77);
    EXPECT_EQ(cloned->labelsLineColour, 1);
    // A third of the 12 ft first side to the right and down.
    Point2D from;
    source->Member().GetStartPoint(from);
    Point2D start;
    clone->Member().GetStartPoint(start);
    EXPECT_DOUBLE_EQ(start.x, from.x + 4.0);
    EXPECT_DOUBLE_EQ(start.y, from.y - 4.0);
    InputEvent();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ToolControllerTest, BringToFrontAndSendToBackKeepTheSelectedObjectsInTheirOrder)
{
    OBJECTSTUB* a = store.CreateObject(ObjectType::Rectangle, 1, nullptr);
    OBJECTSTUB* b = store.CreateObject(ObjectType::Rectangle, 1, nullptr);
    OBJECTSTUB* c = store.CreateObject(ObjectType::Rectangle, 1, nullptr);
    a->GetObject()->SelectAllHandles();
    b->GetObject()->SelectAllHandles();
    // The store's order of all three, read through a moment's selection
    // of the third.
    const auto order = [&] {
        c->GetObject()->SelectAllHandles();
        LLIST all;
        store.ListObjectsWithSelection(all);
        c->GetObject()->DeselectAllHandles();
        std::vector<void*> list;
        for (void* item = all.First(); item; item = all.Next())
            list.push_back(item);
        return list;
    };
    tools.BringToFront();
    EXPECT_EQ(order(), (std::vector<void*>{c->GetObject(), a->GetObject(), b->GetObject()}));
    tools.SendToBack();
    EXPECT_EQ(order(), (std::vector<void*>{a->GetObject(), b->GetObject(), c->GetObject()}));
}

TEST_F(ToolControllerTest, ATextFromTheLibraryStartsAtTheCursorInTheChosenStyle)
{
    tools.MoveLocation({6.5, 2.0}, LocationSource::Set);
    FontRecord style{};
    style.height = -36;
    style.weight = 700;
    tools.StartText(u"Porch", style);
    ASSERT_EQ(TopKind(), EditorKind::Text);
    EXPECT_EQ(Top()->GetMode(), 0);
    auto* text = static_cast<TEXT_CONTAINER*>(Top()->BoundObject()->GetObject());
    EXPECT_EQ(text->GetTextObject()->GetText(), u"Porch");
    EXPECT_EQ(text->GetTextObject()->GetPosition().x, 6.5);
    EXPECT_EQ(text->GetTextObject()->GetPosition().y, 2.0);
    EXPECT_EQ(text->GetFont()->weight, 700);
    EXPECT_EQ(text->GetPage(), 1);
    // Over a text editor a second one is refused.
    tools.StartText(u"Deck", style);
    EXPECT_EQ(notices, (std::vector<std::u16string>{BusyNotice}));
}

TEST_F(ToolControllerTest, AChosenSymbolJoinsThePageAndOpensItsEditor)
{
    std::vector<std::string> handed;
    EditorKindEntry icon = *tools.Factory().Entry(EditorKind::Icon);
    icon.takeData = [&](OBJECT_EDITOR&, void* data) {
        handed.push_back(static_cast<VNF_OBJECT_TG_BLOCK_OBJECT*>(data)->header.blockName.Text());
    };
    tools.Factory().SetEntry(EditorKind::Icon, icon);
    ui.symbolName = "CHAIR";
    tools.Receive(0, 0, ToolCommand::Symbol, 0);
    ASSERT_EQ(TopKind(), EditorKind::Icon);
    EXPECT_EQ(Top()->BoundObject()->GetObject()->GetTypeCode(), ObjectType::Symbol);
    EXPECT_EQ(handed, (std::vector<std::string>{"CHAIR"}));
    VNF_OBJECT_TG_BLOCK_OBJECT held;
    EXPECT_TRUE(store.FindBlock(u"CHAIR", held));
    // With the symbol editor open, the next choice is refused.
    tools.Receive(0, 0, ToolCommand::Symbol, 0);
    EXPECT_EQ(ui.symbolDialogs, 2);
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_EQ(notices, (std::vector<std::u16string>{BusyNotice}));
}

TEST(ToolControllerLifetime, ADeletedControllerLeavesNoInputTargetOrControllerBehind)
{
    USERINTERFACE ui;
    RecordingScreen screen;
    ComponentBlock component;
    component.userInterface = &ui;
    component.worldScreen = &screen;
    ui.Attach(&component, nullptr, nullptr, nullptr);
    WorldMembers members;
    auto tools = std::make_unique<CONTROL_SELECTOR>();
    members.controller = tools.get();
    tools->Attach(&component, &members);
    ASSERT_NE(ui.GetInputResponder(), nullptr);
    tools.reset();
    EXPECT_EQ(ui.GetInputResponder(), nullptr);
    EXPECT_EQ(ui.GetControlSelector(), nullptr);
    // Input and commands after it go nowhere.
    ui.OnChar(0, u'q');
    ui.OnCommand(0, 40001);
}

} // namespace
