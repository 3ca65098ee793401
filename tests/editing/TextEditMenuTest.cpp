// The text editor under the program's base tool: opened by a tap on a text
// or a label, dragging it, and showing the text's menu.
#include <gtest/gtest.h>

#include "editing/ContextMenus.h"
#include "editing/TextEdit.h"
#include "objects/ObjectStub.h"
#include "objects/TextLabel.h"
#include "tests/editing/BaseToolFixture.h"

namespace {

using namespace MenuCommand;

class TextUnderTheBaseTool : public BaseToolTest {
protected:
    void SetUp() override
    {
        // Runs before the steps below because they use the tools and the screen of the base
        // fixture.
        BaseToolTest::SetUp();
        // Keys an earlier test left unread would answer this one's menus.
        Pump();
        Tools().Factory().SetEntry(EditorKind::Text, {"TEXT_EDIT", [] { return new TEXT_EDIT; }, {}});
        screen.GetFrameCenter(o);
    }
    TEXT_CONTAINER* AddText(Point2D centre)
    {
        auto* text = static_cast<TEXT_CONTAINER*>(Store().CreateObject(ObjectType::Text, 1, nullptr)->GetObject());
        text->GetTextObject()->SetText(u"Porch");
        FontRecord font;
        font.height = -6;
        font.SetFaceName(u"Tahoma");
        text->SetFont(font);
        // The string and the font come first because they give the text its extent; a change to
        // either after centring could shift the centre.
        text->MoveCentreTo(&centre);
        return text;
    }
    TEXT_EDIT* EditorOf(SELECTABLE_OBJECT* object)
    {
        // Null means either that no editor is open for the object or that the open one is of
        // another type.
        return dynamic_cast<TEXT_EDIT*>(Tools().FindEditorFor(object));
    }
    static Point2D Centre(TEXT_CONTAINER* text)
    {
        Point2D c;
        text->GetCentre(c);
        return c;
    }

    Point2D o;
};

TEST_F(TextUnderTheBaseTool, ATapOnATextOrALabelOpensTheTextEditorWhichDragsIt)
{
    TEXT_CONTAINER* text = AddText(o);
    Tap(o);
    TEXT_EDIT* editor = EditorOf(text);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetMode(), 1);
    // Two levels: the base tool and the text editor that the tap opened over it.
    EXPECT_EQ(Depth(), 2);

    Drag(o, {o.x + 10, o.y - 4});
    // The drag starts on the text's centre, so the centre must end exactly on the point of
    // release.
    EXPECT_EQ(Centre(text).x, o.x + 10);
    EXPECT_EQ(Centre(text).y, o.y - 4);
    EXPECT_EQ(Depth(), 2) << "the editor stays open";
    EXPECT_TRUE(world->IsModified());

    // Lies 30 units away from the text in y, so that the tap on the label does not land on the
    // text.
    LINE_CONTAINER* line = AddLine({o.x - 40, o.y + 30}, {o.x + 40, o.y + 30});
    line->ShowLabels();
    auto* label = static_cast<TEXT_INFO*>(line->GetLabelAt(0));
    ASSERT_NE(label, nullptr);
    label->Draw();
    Tap(Centre(label));
    EXPECT_NE(EditorOf(label), nullptr);
    EXPECT_EQ(EditorOf(text), nullptr) << "the first selection went";
}

TEST_F(TextUnderTheBaseTool, TheTextsMenuOrdersItAndSendsItsPropertiesToTheView)
{
    TEXT_CONTAINER* text = AddText(o);
    // Created after the text, so finding the text last in the list further down shows that the
    // command moved it.
    LINE_CONTAINER* line = AddLine({o.x - 20, o.y + 30}, {o.x + 20, o.y + 30});
    Tap(o);
    ASSERT_NE(EditorOf(text), nullptr);

    // The answer must be set before the menu opens, since the menu takes it while it is being
    // shown.
    AnswerMenuWith(BringToFront);
    ContextMenuAt(o);
    EXPECT_EQ(shownItems, (std::vector<std::u16string>{u"Bring to Front", u"Send to Back", u"Object Properties"}));
    LLIST all;
    Store().ListObjects(all);
    void* last = nullptr;
    for (void* item = all.First(); item; item = all.Next()) {
        // The line's labels may be listed too; leaving them out makes the comparison one between
        // the text and the line.
        if (all.CurrentKey() != ObjectType::Label)
            last = item;
    }
    // The list holds untyped pointers, so the text is converted to its SELECTABLE_OBJECT base
    // before comparing; another base could have a different address.
    EXPECT_EQ(last, static_cast<SELECTABLE_OBJECT*>(text)) << "above the line";
    EXPECT_NE(last, static_cast<SELECTABLE_OBJECT*>(line));

    AnswerMenuWith(ObjectProperties);
    ContextMenuAt(o);
    // One entry after two menu choices: the ordering command was carried out without reaching the
    // view.
    EXPECT_EQ(viewCommands, (std::vector<WORD>{ObjectProperties}));
}

} // namespace
