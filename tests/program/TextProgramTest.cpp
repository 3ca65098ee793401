// Texts in the running program: one typed in the Text Library and placed
// with a tap, turned with R, dragged and typed anew in the library T opens;
// a favourite from the T pop-up placed and deleted; an area's label
// deleted; another text left hanging on the cursor, red, when the sketch is
// saved on the way out. The saved sketch, in either desktop format, is read
// back.
#include "tests/program/SketchOnScreen.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/SketchSettings.h"
#include "data/TextLib.h"
#include "dialogs/TextLibraryWindow.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "objects/TextContainer.h"
#include "objects/TextLabel.h"
#include "platform/dialog.h"
#include "sketch/Sketch.h"
#include "tests/data/SymbolFiles.h"

namespace {

constexpr WORD TextLibraryCommand = 40024;

class TextProgram : public SketchOnScreen {
protected:
    // The T pop-up's item so many down from the top: Cancel, Edit, the
    // separator passed over, the favourites.
    void ChooseFromTextPopup(int downs)
    {
        Key(main_, 'T');
        ASSERT_NE(TakeSnapshot(main_).Find("PopupMenu"), nullptr);
        for (int i = 0; i < downs; ++i)
            Key(main_, VK_DOWN);
        Key(main_, VK_RETURN);
        TakeSnapshot(main_);
    }
    void ChooseFirstFavourite() { ChooseFromTextPopup(3); }
    void ChooseEdit() { ChooseFromTextPopup(2); }
    // Delete, and Yes to the question whether to.
    void DeleteConfirmed()
    {
        Key(main_, VK_DELETE);
        HWND confirm = WaitForWindow(nullptr, u"Confirm");
        ASSERT_NE(confirm, nullptr);
        Answer(confirm, IDYES);
        ASSERT_TRUE(WaitUntilGone(confirm));
    }
    void ExpectNear(Point2D actual, Point2D expected, const char* what)
    {
        // Within the pixel the stylus was put on.
        EXPECT_NEAR(actual.x, expected.x, PixelSize()) << what;
        EXPECT_NEAR(actual.y, expected.y, PixelSize()) << what;
    }
};

// Red pixels in the band right of where the cursor's ring can reach: the
// text hanging on the cursor, drawn red.
int RedRightOf(const Snapshot& shot, POINT at)
{
    int red = 0;
    for (int y = at.y - 4; y <= at.y + 4; ++y)
        for (int x = at.x + 10; x <= at.x + 40; ++x) {
            const COLORREF c = shot.Pixel(x, y);
            red += GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80;
        }
    return red;
}

TEST_F(TextProgram, TextsArePlacedTurnedMovedRetypedAndDeletedAndSavedInTheirOwnColour)
{
    struct Case {
        const char* format;
        std::int32_t saveFormat;
    };
    const Case cases[] = {{"newer desktop format", 1}, {"older desktop format", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::filesystem::path program = device_.Host("Program Files/Velumar");
        WriteFileBelow(program, "TextLib.dat", WriteTextLibrary({{TextEntry::Favourite, u"Kitchen"}}));
        FontRecord style;
        OpenSketch({{u"GLA1", u"Living", {0, 0}, 20, 15}}, [&](SKETCH_SETTINGS& settings) {
            settings.defaultSaveFormat = c.saveFormat;
            settings.snapIncrementOn = 0;
            settings.showTextMarkers = 0;
            style = settings.textFont;
        });

        // Typed in the Text Library (capitalised) and placed with a tap.
        Command(main_, TextLibraryCommand);
        HWND library = WaitForWindow(nullptr, u"Text Library");
        ASSERT_NE(library, nullptr);
        Type(library, "DECK");
        Answer(library, IDOK);
        ASSERT_TRUE(WaitUntilGone(library));
        TapAt({10, 25});
        // Selected with a tap, turned, dragged by its middle.
        TapAt({10, 25});
        Key(main_, 'R');
        DragBetween({10, 25}, {30, 28});
        // T's Edit opens the Text Library on the selected text, which takes
        // the text typed over it.
        ChooseEdit();
        library = WaitForWindow(nullptr, u"Text Library");
        ASSERT_NE(library, nullptr);
        const Snapshot shown = TakeSnapshot(library);
        const ProbeWindow* field = shown.Find("CAPEDIT", TextLibraryWindow::TextField);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text, "Deck");
        Type(library, std::string(4, VK_BACK) + "PATIO");
        Answer(library, IDOK);
        ASSERT_TRUE(WaitUntilGone(library));
        Key(main_, VK_ESCAPE);

        // A favourite placed, selected and deleted.
        ChooseFirstFavourite();
        TapAt({10, -8});
        TapAt({10, -8});
        DeleteConfirmed();
        // The length label under the area's upper side, selected and deleted.
        TapAt({10, 13.5});
        DeleteConfirmed();
        // Another hangs on the cursor, red, while the sketch is saved.
        TapAt({40, -8});
        const POINT cursor = ToScreen({40, -8});
        EXPECT_EQ(RedRightOf(TakeSnapshot(main_), cursor), 0) << "the cursor's ring reaches no further";
        ChooseFirstFavourite();
        EXPECT_GT(RedRightOf(TakeSnapshot(main_), cursor), 0) << "the hanging text is red";

        const std::unique_ptr<SKETCH> saved = ExitAndOpenSaved();
        LLIST objects;
        saved->Components()->world->Holder()->ListObjects(objects);
        std::vector<TEXT_CONTAINER*> texts;
        std::vector<TEXT_INFO*> labels;
        // The program moved the drawing onto the middle of its page: the
        // points are taken from the area's lower left corner.
        Point2D origin;
        for (void* item = objects.First(); item; item = objects.Next()) {
            auto* object = static_cast<SELECTABLE_OBJECT*>(item);
            if (objects.CurrentKey() == ObjectType::Text)
                texts.push_back(static_cast<TEXT_CONTAINER*>(object));
            if (objects.CurrentKey() == ObjectType::Label)
                labels.push_back(static_cast<TEXT_INFO*>(object));
            if (objects.CurrentKey() == ObjectType::Area) {
                WorldRect bounds;
                object->GetBounds(bounds);
                origin = {bounds.left, bounds.bottom};
            }
        }
        const auto centreOf = [&](TEXT_CONTAINER* text) {
            Point2D centre;
            text->GetCentre(centre);
            return Point2D{centre.x - origin.x, centre.y - origin.y};
        };
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0]->GetTextObject()->GetText(), u"Patio");
        EXPECT_EQ(texts[0]->GetFont()->escapement, 450);
        ExpectNear(centreOf(texts[0]), {30, 28}, "dragged");
        EXPECT_EQ(texts[1]->GetTextObject()->GetText(), u"Kitchen");
        EXPECT_EQ(texts[1]->GetFont()->escapement, 0);
        ExpectNear(centreOf(texts[1]), {40, -8}, "hanging on the cursor");
        for (TEXT_CONTAINER* text : texts)
            EXPECT_EQ(text->GetFont()->Colour(), style.Colour()) << "never the red of a text being placed";
        // The deleted label is kept with its area, hidden: the upper side's
        // length is shown no more, the other sides' are.
        std::vector<double> shownSides;
        int hiddenSides = 0;
        for (TEXT_INFO* label : labels) {
            if (label->GetKind() != 0)
                continue;
            if (label->GetPage() == HiddenPage)
                ++hiddenSides;
            else
                shownSides.push_back(centreOf(label).y);
        }
        EXPECT_EQ(hiddenSides, 1);
        ASSERT_EQ(shownSides.size(), 3u);
        for (double y : shownSides)
            EXPECT_LT(y, 10) << "the label hangs under the upper side";
    }
}

} // namespace
