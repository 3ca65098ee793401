// The launchers behind the input router's dialog services: Define Area and
// its guard, the router pressing the sheet's Cancel, the hidden landscape
// toggle, and the kinds whose dialogs are not part of the program yet.
#include "tests/dialogs/AreaSheetFixture.h"

#include "dialogs/ADC_Define.h"
#include "dialogs/ADC_Name.h"
#include "dialogs/ArcSolving.h"
#include "dialogs/TurnWnd.h"
#include "editing/ArcSolveData.h"
#include "geometry/Angles.h"
#include "data/ProgramRegistry.h"
#include "objects/TextContainer.h"
#include "platform/registry.h"

namespace {

constexpr int NameTab = 1;

HWND List(HWND page)
{
    return GetDlgItem(page, ADC_Define::DefinitionList);
}

// Takes its text and gives the text object it was started with.
class StartedTextEditor : public OBJECT_EDITOR {
public:
    StartedTextEditor() : OBJECT_EDITOR(EditorKind::Text) {}
    std::int32_t CloseIfDeleted() override { return 0; }
    std::int32_t CloseIfOffPage() override { return 0; }
};

} // namespace

class DialogLaunchersTest : public AreaSheetTest {
protected:
    void SetUp() override
    {
        AreaSheetTest::SetUp();
        Controller().Factory().SetEntry(EditorKind::Text,
                                        {"TEXT_EDIT", []() -> OBJECT_EDITOR* { return new StartedTextEditor; }, {}});
    }

    // The texts of the text objects of the document.
    std::vector<std::u16string> Texts()
    {
        std::vector<std::u16string> texts;
        LLIST objects;
        Holder().ListObjects(objects);
        for (void* item = objects.First(); item; item = objects.Next()) {
            auto* object = static_cast<DRAWABLE_OBJECT*>(item);
            if (object->GetTypeCode() == ObjectType::Text)
                texts.push_back(static_cast<TEXT_CONTAINER*>(object)->GetTextObject()->GetText());
        }
        return texts;
    }
};

// While the sheet is open the router knows it, and a second Define Area (a
// control request handled in the sheet's loop, say) opens nothing.
TEST_F(DialogLaunchersTest, ASecondDefineAreaWhileTheSheetIsOpenDoesNothing)
{
    bool openMeanwhile = false;
    std::size_t dialogsMeanwhile = 0;
    ModalSteps steps;
    steps.Then([&](HWND outer) {
        openMeanwhile = ui.IsDefineAreaDialogOpen();
        EXPECT_EQ(DefineArea(), 0);
        dialogsMeanwhile = steps.captions.size();
        sheet::Cancel(outer);
    });
    EXPECT_FALSE(ui.IsDefineAreaDialogOpen());
    DefineArea();
    EXPECT_TRUE(openMeanwhile);
    EXPECT_EQ(dialogsMeanwhile, 1u);
    EXPECT_FALSE(ui.IsDefineAreaDialogOpen());
    EXPECT_EQ(GetActiveDefineAreaSheet(), nullptr);
}

// The router's request to cancel is posted; the sheet's loop takes it. With
// the sub-categories open, it cancels them, and with them the definition.
TEST_F(DialogLaunchersTest, TheRoutersCancelRequestClosesTheSheetAndStartsNothing)
{
    struct Case {
        const char* what;
        bool nested;
    } cases[] = {{"the sheet", false}, {"the sub-categories over it", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND active = nullptr;
        HWND defineSheet = nullptr;
        ModalSteps steps;
        steps.Then([&](HWND outer) {
            if (c.nested) {
                sheet::Ok(outer);
                return;
            }
            ui.ActivateDefineAreaDialog();
            active = GetActiveWindow();
            defineSheet = outer;
            ui.PostToDefineAreaDialog();
        });
        steps.Then([&](HWND) { ui.PostToDefineAreaDialog(); });
        DefineArea();
        EXPECT_EQ(steps.captions.size(), c.nested ? 2u : 1u);
        EXPECT_TRUE(started.empty());
        EXPECT_FALSE(ui.IsDefineAreaDialogOpen());
        if (!c.nested) {
            EXPECT_EQ(active, defineSheet);
        }
        // Nothing is asked of a sheet that is not there.
        ui.PostToDefineAreaDialog();
        ui.ActivateDefineAreaDialog();
    }
}

// An accepted sheet starts the area with its definition and subtracts it
// from the area chosen; every area re-reads its display attributes, also
// after a Cancel.
TEST_F(DialogLaunchersTest, DefineAreaStartsTheAreaAndReappliesTheDisplayAttributes)
{
    AREA_CONTAINER* garage = AddArea(u"GAR", u"Garage");
    Settings().perDeviceAreaDisplay = 1;
    Members().areaAttributes->SetAllEnabled();
    (*Members().areaAttributes)["GAR"].pen.width = 7;

    ModalSteps steps;
    steps.Then([](HWND outer) { sheet::Cancel(outer); });
    DefineArea();
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(garage->Member().DisplayOverride().pen.width, 7);

    steps.Then([](HWND outer) {
        sheet::TapRow(List(sheet::Current(outer)), 2);
        HWND name = sheet::Show(outer, NameTab);
        sheet::Click(name, ADC_Name::AutoSubtract);
        sheet::Ok(outer);
    });
    DefineArea();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].autoSubtract, 1);
    const std::vector<std::int32_t>& under = garage->Member().SubAreaIdsRef();
    ASSERT_EQ(under.size(), 1u);
    AREA_SHAPE_OBJECT* added = Holder().FindAreaById(under[0]);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(DefinitionText(added->GetDefinition()->code), u"BSMT");
}

// The sheet's loop may open another sketch: the area starts in the
// document's controller as it is when the sheet closes.
TEST_F(DialogLaunchersTest, DefineAreaStartsTheAreaInTheDocumentOpenedWhileTheSheetWasUp)
{
    ModalSteps steps;
    steps.Then([this](HWND outer) {
        sheet::TapRow(List(sheet::Current(outer)), 2);
        world->NewDocument();
        sheet::Ok(outer);
        sheet::Ok(outer);
    });
    DefineArea();
    CONTROL_SELECTOR* current = Members().tools;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(Members().controller, current);
    EXPECT_EQ(current->GetEditorDepth(), 2);
    INPUT_RESPONDER* top = current->Cursor().TopResponder();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetKind(), EditorKind::Area);
}

// The access code toggles the landscape guard after a Yes; the code
// answered No, a near miss, or any other text becomes a text object. The
// code is a setting with the built-in text as its default.
TEST_F(DialogLaunchersTest, TheLandscapeAccessCodeTogglesTheGuardOnlyAfterAYes)
{
    struct Case {
        const char* what;
        const char16_t* setting; // null: none
        const char16_t* text;
        std::uint8_t lockedBefore;
        int answer; // 0: no question expected
        std::uint8_t lockedAfter;
        const char16_t* question;
    };
    const Case cases[] = {
        {"unlocks", nullptr, u"Tr9ok4v", 1, IDYES, 0, u"Enable landscape mode?"},
        {"locks", nullptr, u"Tr9ok4v", 0, IDYES, 1, u"Disable landscape mode?"},
        {"answered No", nullptr, u"Tr9ok4v", 1, IDNO, 1, u"Enable landscape mode?"},
        {"another case", nullptr, u"tr9ok4v", 1, 0, 1, nullptr},
        {"a longer text", nullptr, u"Tr9ok4v ", 1, 0, 1, nullptr},
        {"a code of the setting", u"Open5", u"Open5", 0, IDYES, 1, u"Disable landscape mode?"},
        {"the built-in code replaced", u"Open5", u"Tr9ok4v", 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, ProgramRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (c.setting)
            RegSetValueExW(key, u"LandscapeAccessCode", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.setting),
                           static_cast<DWORD>((std::u16string_view(c.setting).size() + 1) * sizeof(char16_t)));
        else
            RegDeleteValueW(key, u"LandscapeAccessCode");
        RegCloseKey(key);
        Settings().landscapeLocked = c.lockedBefore;
        Controller().CloseEditors(); // the last case's new text is placed
        const std::size_t textsBefore = Texts().size();
        ModalSteps steps;
        if (c.answer)
            steps.Then([&](HWND box) { SendMessageW(box, WM_COMMAND, static_cast<WPARAM>(c.answer), 0); });
        FontRecord style;
        style.height = -20;
        PlaceLibraryText(nullptr, Members(), c.text, style);
        EXPECT_TRUE(steps.Done());
        EXPECT_EQ(steps.captions, c.question ? std::vector<std::u16string>{c.question} : std::vector<std::u16string>{});
        EXPECT_EQ(Settings().landscapeLocked, c.lockedAfter);
        const bool placed = c.answer != IDYES;
        ASSERT_EQ(Texts().size(), textsBefore + (placed ? 1 : 0));
        if (placed) {
            EXPECT_EQ(Texts().back(), c.text);
        }
    }
}

// Kind 3 and kinds above 7 have no dialog: they open nothing and apply
// nothing.
TEST_F(DialogLaunchersTest, KindsWithoutADialogOpenAndApplyNothing)
{
    AddArea(u"GAR", u"Garage");
    const std::int32_t depth = Controller().GetEditorDepth();
    ModalSteps steps;
    for (const std::int32_t kind : {3, 8, 100})
        EXPECT_EQ(ui.RunSketchDialog(kind), 0) << kind;
    LLIST selection;
    EXPECT_EQ(ui.RunSettingsDialog(&selection, 2), 0);
    EXPECT_TRUE(steps.captions.empty());
    EXPECT_FALSE(world->IsModified());
    EXPECT_EQ(Controller().GetEditorDepth(), depth) << "nothing was started or reopened";
}

// Calculations shows its view and changes nothing. Reopen, Area Properties
// and Select Area first choose their area: a notice when the page has none,
// at once when it has one, from the list otherwise.
TEST_F(DialogLaunchersTest, CalculationsAndTheAreaKindsOpenTheirDialogs)
{
    struct Case {
        std::int32_t kind;
        int areas;
        std::vector<std::u16string> captions;
    };
    const std::vector<Case> cases = {
        {SketchDialog::Calculations, 1, {u"Calculations"}},
        {SketchDialog::ReopenArea, 0, {u"Error"}},
        {SketchDialog::AreaProperties, 0, {u"Error"}},
        {SketchDialog::SelectArea, 0, {u"Error"}},
        {SketchDialog::AreaProperties, 1, {u"Editing Area Properties"}},
        {SketchDialog::AreaProperties, 2, {u"Choose Area", u"Editing Area Properties"}},
        {SketchDialog::SelectArea, 2, {u"Choose Area"}},
    };
    const std::int32_t depth = Controller().GetEditorDepth();
    for (const Case& c : cases) {
        world->NewDocument();
        std::vector<AREA_CONTAINER*> areas;
        for (int i = 0; i < c.areas; ++i)
            areas.push_back(AddArea(i == 0 ? u"GLA1" : u"GAR", i == 0 ? u"Living" : u"Garage"));
        world->ClearModified();
        ModalSteps steps;
        // The second row chosen; every other dialog ends unanswered.
        steps.Then([&](HWND dialog) {
            if (CaptionOf(dialog) != u"Choose Area") {
                EndDialog(dialog, IDCANCEL);
                return;
            }
            sheet::TapRow(GetDlgItem(dialog, 1007), 1);
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(ui.RunSketchDialog(c.kind), 0);
        EXPECT_EQ(steps.captions, c.captions) << c.kind << " " << c.areas;
        EXPECT_FALSE(world->IsModified()) << c.kind << " " << c.areas;
        EXPECT_EQ(Controller().GetEditorDepth(), depth);
        if (c.kind == SketchDialog::SelectArea && c.areas == 2) {
            Controller().UpdateEditors();
            EXPECT_EQ(areas[1]->GetSelectedHandles().Count(), areas[1]->GetHandles().Count());
            EXPECT_EQ(areas[0]->GetSelectedHandles().Count(), 0u);
        }
    }
}

// Without the program's dialogs installed the router opens nothing.
TEST_F(DialogLaunchersTest, WithoutInstalledDialogsTheRouterOpensNothing)
{
    InstallDocumentDialogs(nullptr);
    ModalSteps steps;
    EXPECT_EQ(DefineArea(), 0);
    EXPECT_FALSE(ui.IsDefineAreaDialogOpen());
    TurnRecord turn;
    ArcSolveData arc;
    EXPECT_EQ(ui.RunTurnDialog(nullptr, turn), 0);
    EXPECT_EQ(ui.RunArcSolveDialog(nullptr, arc, &ui.GetMeter()), 0);
    EXPECT_TRUE(steps.captions.empty());
}

// The editors reach Turn and Arc Properties through the router, on their
// own record; Turn shows the document's decimal places.
TEST_F(DialogLaunchersTest, TheRouterOpensTheEditorsDialogsOnTheirRecords)
{
    Settings().decimalPlaces = 3;
    std::u16string distance;
    ModalSteps steps;
    steps.Then([&](HWND turn) {
        distance = ItemText(turn, TurnWnd::DistanceField);
        sheet::Click(turn, TurnWnd::RightButton);
        sheet::Click(turn, IDOK);
    });
    steps.Then([&](HWND arc) {
        sheet::Click(arc, IDC_ARC_ANGLE_180);
        sheet::Click(arc, IDOK);
    });
    TurnRecord turn{2.5, 1, 90};
    ArcSolveData arc{1, ANGLE_90, 10, 1};
    EXPECT_EQ(ui.RunTurnDialog(nullptr, turn), 1);
    EXPECT_EQ(ui.RunArcSolveDialog(nullptr, arc, &ui.GetMeter()), 1);
    EXPECT_EQ(steps.captions, (std::vector<std::u16string>{u"Turn", u"Arc Properties"}));
    EXPECT_EQ(distance, u"2.500");
    EXPECT_EQ(turn.turn, -1);
    EXPECT_EQ(arc.sweep, ANGLE_180);
}
