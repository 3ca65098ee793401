// Texts in the running program: one typed in the Text Library and placed
// with a tap, turned with R and dragged; a favourite from the T pop-up placed
// and deleted; another left hanging on the cursor when the sketch is saved
// on the way out. The saved sketch, in either desktop format, is read back.
#include "tests/program/SketchOnScreen.h"

#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "document/ObjectHolder.h"
#include "document/Sketch.h"
#include "document/SketchSettings.h"
#include "document/TextLib.h"
#include "document/World.h"
#include "objects/TextContainer.h"
#include "platform/dialog.h"
#include "tests/document/SymbolFiles.h"

namespace {

constexpr WORD TextLibraryCommand = 40024;

class TextProgram : public SketchOnScreen {
protected:
    // Key by key, as a person types: each taken before the next.
    void Type(HWND target, std::string_view keys)
    {
        for (char key : keys) {
            Key(target, static_cast<BYTE>(key));
            TakeSnapshot(target);
        }
    }
    // The first favourite of the T pop-up, past Cancel and Edit.
    void ChooseFirstFavourite()
    {
        Key(main_, 'T');
        ASSERT_NE(TakeSnapshot(main_).Find("PopupMenu"), nullptr);
        for (int i = 0; i < 3; ++i)
            Key(main_, VK_DOWN);
        Key(main_, VK_RETURN);
        TakeSnapshot(main_);
    }
    void ExpectNear(Point2D actual, Point2D expected, const char* what)
    {
        // Within the pixel the stylus was put on.
        EXPECT_NEAR(actual.x, expected.x, PixelSize()) << what;
        EXPECT_NEAR(actual.y, expected.y, PixelSize()) << what;
    }
};

TEST_F(TextProgram, TextsArePlacedTurnedMovedAndDeletedAndSavedInTheirOwnColour)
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
        Key(main_, VK_ESCAPE);

        // A favourite placed, selected and deleted.
        ChooseFirstFavourite();
        TapAt({10, -8});
        TapAt({10, -8});
        Key(main_, VK_DELETE);
        HWND confirm = WaitForWindow(nullptr, u"Confirm");
        ASSERT_NE(confirm, nullptr);
        Answer(confirm, IDYES);
        // Another hangs on the cursor, red, while the sketch is saved.
        TapAt({40, -8});
        ChooseFirstFavourite();

        const std::unique_ptr<SKETCH> saved = ExitAndOpenSaved();
        LLIST objects;
        saved->Components()->world->Holder()->ListObjects(objects);
        std::vector<TEXT_CONTAINER*> texts;
        // The program moved the drawing onto the middle of its page: the
        // points are taken from the area's lower left corner.
        Point2D origin;
        for (void* item = objects.First(); item; item = objects.Next()) {
            auto* object = static_cast<SELECTABLE_OBJECT*>(item);
            if (objects.CurrentKey() == ObjectType::Text)
                texts.push_back(static_cast<TEXT_CONTAINER*>(object));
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
        EXPECT_EQ(texts[0]->GetTextObject()->GetText(), u"Deck");
        EXPECT_EQ(texts[0]->GetFont()->escapement, 450);
        ExpectNear(centreOf(texts[0]), {30, 28}, "dragged");
        EXPECT_EQ(texts[1]->GetTextObject()->GetText(), u"Kitchen");
        EXPECT_EQ(texts[1]->GetFont()->escapement, 0);
        ExpectNear(centreOf(texts[1]), {40, -8}, "hanging on the cursor");
        for (TEXT_CONTAINER* text : texts)
            EXPECT_EQ(text->GetFont()->Colour(), style.Colour()) << "never the red of a text being placed";
    }
}

} // namespace
