// Object Properties in the running program: Edit, Select, All, then the
// settings button, which opens "Settings & Defaults" for the selected areas,
// their sides and their labels while editors are open; the line style chosen
// there is in the sketch saved on Exit.
#include "tests/program/SheetInProgram.h"

#include <vector>

#include "data/ComponentBlock.h"
#include "dialogs/PenControls.h"
#include "dialogs/VRN4WinColorsWindow.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "objects/AreaContainer.h"
#include "objects/AreaSegment.h"
#include "objects/AreaShape.h"
#include "platform/dialog.h"
#include "sketch/Sketch.h"

namespace {

constexpr WORD ExitCommand = 40007;
constexpr WORD SelectAllCommand = 40014;
constexpr WORD SettingsButton = 41122;
constexpr int Blue = VRN4WinColorsWindow::FirstButton + 3;

// Every side's pen as saved: colour and width.
std::vector<PenStyle> SavedSidePens(const std::u16string& path)
{
    SKETCH sketch(nullptr, nullptr, nullptr, 0);
    std::vector<PenStyle> pens;
    if (sketch.Open(path) != 1)
        return pens;
    LLIST areas;
    sketch.Components()->world->Holder()->ListAreas(areas);
    for (void* item = areas.First(); item; item = areas.Next()) {
        AREA_SHAPE_OBJECT& shape = static_cast<AREA_CONTAINER*>(item)->Member();
        for (std::int32_t i = 0; i < shape.SegmentCount(); ++i)
            pens.push_back(*shape.GetSegmentAt(i)->GetPen());
    }
    return pens;
}

} // namespace

using SelectionSheetInProgram = SheetInProgram;

TEST_F(SelectionSheetInProgram, TheLineStyleChosenForTheSelectedAreasIsSavedWithTheSketch)
{
    MarkRunBefore();
    WriteSketch(u"\\My Documents\\Two.vn3");
    const std::vector<PenStyle> before = SavedSidePens(u"\\My Documents\\Two.vn3");
    ASSERT_EQ(before.size(), 8u);

    const pid_t program = Start({"\\My Documents\\Two.vn3"});
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(WaitForText(main, u"Vorn - Two - Page 1:1"), u"Vorn - Two - Page 1:1");
    Command(main, SelectAllCommand);
    Command(main, SettingsButton);
    HWND sheet = WaitForWindow(nullptr, u"Settings & Defaults");
    ASSERT_NE(sheet, nullptr);
    // The areas' labels are selected too: the Font page comes first.
    TapTab(main, sheet, 1);
    // Two taps on the width's upper arrow, and blue from the chooser.
    const std::string width = TextOf(main, sheet, "EDIT", PenControls::WidthEdit);
    ASSERT_EQ(width, std::to_string(before[0].width > 0 ? before[0].width : 1));
    TapControl(main, sheet, "msctls_updown32", PenControls::WidthSpin, TapAt::Top);
    TapControl(main, sheet, "msctls_updown32", PenControls::WidthSpin, TapAt::Top);
    const std::int32_t chosenWidth = std::stoi(width) + 2;
    EXPECT_EQ(TextOf(main, sheet, "EDIT", PenControls::WidthEdit), std::to_string(chosenWidth));
    TapControl(main, sheet, "BUTTON", PenControls::ColorButton);
    HWND chooser = WaitForWindow(nullptr, u"Color");
    ASSERT_NE(chooser, nullptr);
    Answer(chooser, Blue);
    Answer(chooser, IDOK);
    ASSERT_TRUE(WaitUntilGone(chooser));
    TapControl(main, sheet, "BUTTON", IDOK);
    ASSERT_TRUE(WaitUntilGone(sheet));

    // Saved in place on the way out.
    Command(main, ExitCommand);
    HWND save = WaitForWindow(nullptr, u"Save?");
    ASSERT_NE(save, nullptr);
    Answer(save, IDYES);
    ASSERT_EQ(WaitForExit(program), 0);
    const std::vector<PenStyle> after = SavedSidePens(u"\\My Documents\\Two.vn3");
    ASSERT_EQ(after.size(), 8u) << "the sides of both areas";
    for (const PenStyle& pen : after) {
        EXPECT_EQ(pen.Colour(), RGB(0, 0, 255));
        EXPECT_EQ(pen.width, chosenWidth);
        EXPECT_EQ(pen.style, PenStyle::Solid);
    }
}
