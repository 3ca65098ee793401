// The area-definition sheet as the user works it: what each page shows
// when it opens, what the new area is started with after OK, and that
// Cancel applies nothing.
#include "tests/dialogs/AreaSheetFixture.h"

#include "data/AreaAttributeMap.h"
#include "data/AreaCodeTables.h"
#include "data/ProgramRegistry.h"
#include "dialogs/ADC_Define.h"
#include "dialogs/ADC_Name.h"
#include "dialogs/ADC_StylePages.h"
#include "dialogs/AreaNameLists.h"
#include "dialogs/VRN4WinColorsWindow.h"
#include "platform/registry.h"

namespace {

using sheet::Checked;
using sheet::Enabled;

constexpr int DefineTab = 0;
constexpr int NameTab = 1;
constexpr int PropertiesTab = 2;
constexpr int DisplayTab = 3;

HWND List(HWND page)
{
    return GetDlgItem(page, ADC_Define::DefinitionList);
}

bool Visible(HWND page, int id)
{
    return IsWindowVisible(GetDlgItem(page, id)) != FALSE;
}

void Type(HWND page, int id, std::u16string_view text)
{
    HWND edit = GetDlgItem(page, id);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    for (char16_t c : text)
        SendMessageW(edit, WM_CHAR, c, 0);
}

std::vector<std::u16string> ReadNames(const char16_t* value)
{
    std::vector<std::u16string> names;
    ReadAreaNames(value, names);
    return names;
}

void WriteNames(const char16_t* value, const std::vector<std::u16string>& names)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, ProgramRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegCloseKey(key);
    WriteAreaNames(value, names);
}

std::u16string CodeOf(const AreaDefinition& definition)
{
    return DefinitionText(definition.code);
}

} // namespace

// Top level: the visible codes, categories marked "+", the first row
// chosen. A category's nested sheet lists its sub-categories by name and
// offers "Back".
TEST_F(AreaSheetTest, TheDefinePageListsTheVisibleCodesOfItsLevel)
{
    FindDefinition(Table().Table().Members(), "GAR")->flag4 = 1;
    std::vector<std::u16string> rows, nestedRows;
    std::u16string group, nestedGroup;
    int selected = -1, nestedSelected = -1;
    bool back = true, nestedBack = false;
    ModalSteps steps;
    steps.Then([&](HWND outer) {
        HWND page = sheet::Current(outer);
        rows = sheet::Rows(List(page));
        selected = sheet::SelectedRow(List(page));
        group = ItemText(page, ADC_Define::AreaGroup);
        back = Visible(page, ADC_Define::BackButton);
        sheet::Ok(outer);
    });
    steps.Then([&](HWND nested) {
        HWND page = sheet::Current(nested);
        nestedRows = sheet::Rows(List(page));
        nestedSelected = sheet::SelectedRow(List(page));
        nestedGroup = ItemText(page, ADC_Define::AreaGroup);
        nestedBack = Visible(page, ADC_Define::BackButton);
        sheet::Cancel(nested);
    });
    DefineArea();

    // SITE's third flag is 1 in the built-in table; GAR's fourth is set.
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"+GLA|Gross Living Area", u"+GBA|Gross Building Area",
                                                 u"BSMT|Basement", u"P/P|Porch/Patio", u"LAND|Land", u"OTH|Other",
                                                 u"NCA|Non-Calculated Area", u"CUST|Customizable Area"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(group, u"Area");
    EXPECT_FALSE(back);
    ASSERT_EQ(nestedRows.size(), 10u);
    EXPECT_EQ(nestedRows[0], u"GLA1|First Floor");
    EXPECT_EQ(nestedRows[9], u"GLA0|Tenth Floor");
    EXPECT_EQ(nestedSelected, 0);
    EXPECT_EQ(nestedGroup, u"Sub-Categories of GLA");
    EXPECT_TRUE(nestedBack);
    EXPECT_EQ(steps.captions, (std::vector<std::u16string>{u"Define Area", u"Define Area"}));
    EXPECT_TRUE(started.empty()) << "a cancelled nested sheet closes both";
}

// The ways through the sheets and the code the new area starts with; none
// after a Cancel.
TEST_F(AreaSheetTest, OkWalksThroughTheTabsAndTheSubCategoriesCancelAppliesNothing)
{
    using Steps = std::vector<ModalSteps::Step>;
    const auto tapBasementAndOk = [](HWND outer) {
        sheet::TapRow(List(sheet::Current(outer)), 2);
        sheet::Ok(outer);
        EXPECT_NE(GetDlgItem(sheet::Current(outer), ADC_Name::NameEdit), nullptr)
            << "OK on the Define tab moves on to the Name tab";
        sheet::Ok(outer);
    };
    const auto okTwice = [](HWND dialog) {
        sheet::Ok(dialog);
        sheet::Ok(dialog);
    };
    struct Case {
        const char* what;
        Steps steps;
        const char16_t* code; // null: no area started
        const char16_t* name;
    };
    const std::vector<Case> cases = {
        {"a code without sub-categories", {tapBasementAndOk}, u"BSMT", u"Basement"},
        {"cancelled", {[](HWND outer) { sheet::Cancel(outer); }}, nullptr, nullptr},
        {"a sub-category",
         {[](HWND outer) { sheet::Ok(outer); },
          [&](HWND nested) {
              sheet::TapRow(List(sheet::Current(nested)), 1);
              okTwice(nested);
          }},
         u"GLA2", u"Second Floor"},
        {"back from the sub-categories",
         {[&](HWND outer) {
              sheet::Ok(outer);
              EXPECT_EQ(sheet::SelectedRow(List(sheet::Current(outer))), 0) << "the outer choice stays";
              tapBasementAndOk(outer);
          },
          [](HWND nested) { sheet::Click(sheet::Current(nested), ADC_Define::BackButton); }},
         u"BSMT", u"Basement"},
        {"the sub-categories cancelled",
         {[](HWND outer) { sheet::Ok(outer); }, [](HWND nested) { sheet::Cancel(nested); }}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        ModalSteps steps;
        for (const ModalSteps::Step& step : c.steps)
            steps.Then(step);
        DefineArea();
        EXPECT_TRUE(steps.Done());
        if (!c.code) {
            EXPECT_TRUE(started.empty());
            continue;
        }
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(CodeOf(started[0]), c.code);
        EXPECT_EQ(DefinitionText(started[0].name), c.name);
        EXPECT_EQ(started[0].positive, 1);
        EXPECT_EQ(started[0].autoSubtract, 0);
    }
}

// The new area's label styles and outline come from the settings; the
// auto-post choices start from them and the Name page's checks win.
TEST_F(AreaSheetTest, TheNewDefinitionTakesTheSettingsAndTheNamePageOptions)
{
    FindDefinition(Table().Table().Members(), "BSMT")->colourA = 5;
    Settings().textFont.height = -17;
    Settings().autoPostAreaName = 1;
    Settings().autoPostAreaCalculation = 1;
    Settings().dimensionsLineColor = 1;
    bool postName = false, postCode = true, calculation = false;
    ModalSteps steps;
    steps.Then([&](HWND outer) {
        sheet::TapRow(List(sheet::Current(outer)), 2);
        HWND name = sheet::Show(outer, NameTab);
        postName = Checked(name, ADC_Name::PostName);
        postCode = Checked(name, ADC_Name::PostCode);
        calculation = Checked(name, ADC_Name::PostCalculation);
        sheet::Click(name, ADC_Name::PostCode); // Name and Code exclude each other
        sheet::Click(name, ADC_Name::LabelsSameColor);
        sheet::Ok(outer);
    });
    DefineArea();
    EXPECT_TRUE(postName);
    EXPECT_FALSE(postCode);
    EXPECT_TRUE(calculation);
    ASSERT_EQ(started.size(), 1u);
    const AreaDefinition& defined = started[0];
    EXPECT_EQ(defined.dimensionFont.height, -17);
    EXPECT_EQ(defined.labelFont.height, -17);
    EXPECT_EQ(defined.postName, 0);
    EXPECT_EQ(defined.postCode, 1);
    EXPECT_EQ(defined.postAreaCalc, 1);
    EXPECT_EQ(defined.fillBrush.filled, 0);
    EXPECT_EQ(defined.linePen.Colour(), ColorFromIndex(5));
    EXPECT_EQ(defined.dimensionsLineColour, 1);
    EXPECT_EQ(defined.labelsLineColour, 1);
    EXPECT_EQ(RGB(defined.labelFont.red, defined.labelFont.green, defined.labelFont.blue), ColorFromIndex(5));
    EXPECT_EQ(RGB(defined.dimensionFont.red, defined.dimensionFont.green, defined.dimensionFont.blue),
              ColorFromIndex(5));
}

// A typed name goes into the definition and into the user's or the
// session's list of names; the proposed name, kept, is remembered nowhere.
TEST_F(AreaSheetTest, TheNamePageWritesTheNameAndRemembersTypedOnes)
{
    struct Case {
        const char* what;
        const char16_t* typed; // null: the proposed name kept
        bool sessionOnly;
        const char16_t* name;
        std::vector<std::u16string> user;
        std::vector<std::u16string> session;
    };
    const Case cases[] = {
        {"the proposed name", nullptr, false, u"Basement", {u"Bath"}, {}},
        {"a typed name", u"Den", false, u"Den", {u"Bath", u"Den"}, {}},
        {"a name already kept", u"Bath", false, u"Bath", {u"Bath"}, {}},
        {"for this session only", u"Den", true, u"Den", {u"Bath"}, {u"Den"}},
        {"no more typed than the area keeps", u"Recreation Room Annex", false, u"Recreation Room Ann",
         {u"Bath", u"Recreation Room Ann"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        WriteNames(UserAreaNamesValue, {u"Bath"});
        WriteNames(SessionAreaNamesValue, {});
        bool sessionEnabledAtStart = true;
        ModalSteps steps;
        steps.Then([&](HWND outer) {
            sheet::TapRow(List(sheet::Current(outer)), 2);
            HWND name = sheet::Show(outer, NameTab);
            sessionEnabledAtStart = Enabled(name, ADC_Name::SessionOnly);
            if (c.typed)
                Type(name, ADC_Name::NameEdit, c.typed);
            if (c.sessionOnly)
                sheet::Click(name, ADC_Name::SessionOnly);
            sheet::Ok(outer);
        });
        DefineArea();
        EXPECT_FALSE(sessionEnabledAtStart) << "only a name other than the proposed one can be kept for the session";
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(DefinitionText(started[0].name), c.name);
        EXPECT_EQ(ReadNames(UserAreaNamesValue), c.user);
        EXPECT_EQ(ReadNames(SessionAreaNamesValue), c.session);
    }
}

// The kept names of both lists are offered, sorted; picking one names the
// area.
TEST_F(AreaSheetTest, AKeptNamePickedNamesTheArea)
{
    WriteNames(UserAreaNamesValue, {u"Kitchen", u"Bath"});
    WriteNames(SessionAreaNamesValue, {u"Den"});
    std::vector<std::u16string> offered;
    std::u16string typed;
    ModalSteps steps;
    steps.Then([&](HWND outer) {
        sheet::TapRow(List(sheet::Current(outer)), 2);
        HWND name = sheet::Show(outer, NameTab);
        HWND saved = GetDlgItem(name, ADC_Name::SavedNames);
        offered = sheet::ComboTexts(saved);
        SendMessageW(saved, CB_SETCURSEL, 2, 0);
        SendMessageW(name, WM_COMMAND, MAKEWPARAM(ADC_Name::SavedNames, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(saved));
        typed = ItemText(name, ADC_Name::NameEdit);
        sheet::Ok(outer);
    });
    DefineArea();
    EXPECT_EQ(offered, (std::vector<std::u16string>{u"Bath", u"Den", u"Kitchen"}));
    EXPECT_EQ(typed, u"Kitchen");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(DefinitionText(started[0].name), u"Kitchen");
    EXPECT_EQ(ReadNames(UserAreaNamesValue), (std::vector<std::u16string>{u"Kitchen", u"Bath"}));
}

// The names live in REG_MULTI_SZ values; data that another writer left
// without its last zero units is read up to its end.
TEST(AreaNameLists, MultiStringsAreBuiltAndReadWithinTheirData)
{
    const std::u16string built = MultiStringOf({u"Den", u"", u"Bath"});
    EXPECT_EQ(built, std::u16string(u"Den\0Bath\0\0", 10));
    struct Case {
        std::u16string data;
        std::vector<std::u16string> names;
    } cases[] = {
        {built, {u"Den", u"Bath"}},
        {std::u16string(u"Den\0Bath", 8), {u"Den", u"Bath"}},
        {std::u16string(u"Den\0\0Bath\0\0", 11), {u"Den"}},
        {std::u16string(u"\0Den\0", 5), {}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> names;
        AppendMultiString(c.data, names);
        EXPECT_EQ(names, c.names);
    }
}

// The areas offered to subtract from: on the current page, of another code
// and outside the code's own category; never the edited area itself.
TEST_F(AreaSheetTest, TheSubtractListOffersAreasOutsideTheCodesCategory)
{
    Holder().AppendPage();
    AddArea(u"GLA", u"Main");
    AddArea(u"GLA2", u"Upstairs");
    AddArea(u"GAR", u"Garage");
    AddArea(u"OTH", u"Shed", 2);
    AREA_CONTAINER* edited = AddArea(u"GLA1", u"Kitchen");

    struct Case {
        const char* what;
        int row; // the code chosen on the Define page; -1: the area's own
        std::vector<std::u16string> offered;
    };
    const Case cases[] = {
        {"GLA1: GLA is offered, another floor is not", -1, {u"GAR Garage", u"GLA Main"}},
        {"BSMT: every area of the page but the edited one", 2,
         {u"GAR Garage", u"GLA Main", u"GLA2 Upstairs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::u16string> offered;
        bool autoSubtract = false;
        ModalSteps steps;
        steps.Then([&](HWND outer) {
            if (c.row >= 0)
                sheet::TapRow(List(sheet::Current(outer)), c.row);
            HWND name = sheet::Show(outer, NameTab);
            offered = sheet::ComboTexts(GetDlgItem(name, ADC_Name::SubtractFrom));
            autoSubtract = Enabled(name, ADC_Name::AutoSubtract);
            sheet::Cancel(outer);
        });
        Controller().EditAreaProperties(*edited);
        EXPECT_EQ(offered, c.offered);
        EXPECT_TRUE(autoSubtract);
    }
}

// The width takes whole numbers from 1 to 10, rounded; the dashed style
// forces it to 1 and locks the field; only the custom code has a factor.
TEST_F(AreaSheetTest, ThePropertiesPageKeepsItsStyleWithinTheRules)
{
    struct Case {
        const char* what;
        int row;
        std::function<void(HWND page)> act;
        std::int32_t width;
        std::int32_t style;
        bool widthEnabled;
        double factor;
    };
    const auto typeWidth = [](const char16_t* text) {
        return [text](HWND page) { SetDlgItemTextW(page, ADC_StylePage::WidthEdit, text); };
    };
    const auto chooseStyle = [](int index) {
        return [index](HWND page) { sheet::ChooseEntry(page, ADC_StylePage::StyleList, index); };
    };
    // The custom code's table width 0.25 shows as 2 pixels (1.5 rounded).
    const std::vector<Case> cases = {
        {"2.5 rounds up", 8, typeWidth(u"2.5"), 3, 0, true, 1.0},
        {"2.4 rounds down", 8, typeWidth(u"2.4"), 2, 0, true, 1.0},
        {"0 is refused", 8, typeWidth(u"0"), 2, 0, true, 1.0},
        {"11 is refused", 8, typeWidth(u"11"), 2, 0, true, 1.0},
        {"text is refused", 8, typeWidth(u"wide"), 2, 0, true, 1.0},
        // Dashed is stored as the line type "DASHED2", which reads back as
        // the desktop's dashed style.
        {"dashed forces 1", 8, chooseStyle(1), 1, 1006, false, 1.0},
        {"solid again keeps 1",
         8,
         [&](HWND page) {
             chooseStyle(1)(page);
             chooseStyle(0)(page);
         },
         1, 0, true, 1.0},
        {"the custom code's factor", 8, [](HWND page) { SetDlgItemTextW(page, ADC_Properties::Factor, u"1.50"); }, 2,
         0, true, 1.5},
        {"no factor for another code", 2, [](HWND page) { SetDlgItemTextW(page, ADC_Properties::Factor, u"2"); }, 2,
         0, true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        bool widthEnabled = false;
        bool factorEnabled = false;
        ModalSteps steps;
        steps.Then([&](HWND outer) {
            sheet::TapRow(List(sheet::Current(outer)), c.row);
            HWND page = sheet::Show(outer, PropertiesTab);
            factorEnabled = Enabled(page, ADC_Properties::Factor);
            c.act(page);
            widthEnabled = Enabled(page, ADC_StylePage::WidthEdit);
            sheet::Ok(outer);
        });
        DefineArea();
        EXPECT_EQ(factorEnabled, c.row == 8);
        EXPECT_EQ(widthEnabled, c.widthEnabled);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].linePen.width, c.width);
        EXPECT_EQ(started[0].linePen.style, c.style);
        EXPECT_DOUBLE_EQ(started[0].factor, c.factor);
    }
}

// The colour comes from the chooser, and "save as default" writes the
// style into the area-code table file, which a new table reads back whole;
// a code the table does not know saves nothing.
TEST_F(AreaSheetTest, SaveAsDefaultWritesTheStyleIntoTheTableFile)
{
    ModalSteps steps;
    steps.Then([&](HWND outer) {
        sheet::TapRow(List(sheet::Current(outer)), 2);
        HWND page = sheet::Show(outer, PropertiesTab);
        SetDlgItemTextW(page, ADC_StylePage::WidthEdit, u"4");
        sheet::Click(page, ADC_StylePage::ColorButton);
        sheet::Click(page, ADC_Properties::SaveAsDefault);
        sheet::Ok(outer);
    });
    steps.Then([](HWND chooser) {
        sheet::Click(chooser, VRN4WinColorsWindow::FirstButton + 5); // red
        SendMessageW(chooser, WM_COMMAND, IDOK, 0);
    });
    DefineArea();
    EXPECT_EQ(steps.captions, (std::vector<std::u16string>{u"Define Area", u"Color"}));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].linePen.Colour(), RGB(255, 0, 0));
    EXPECT_EQ(started[0].linePen.width, 4);

    AREADEFINETABLE reread;
    ASSERT_TRUE(reread.Load(false));
    const VNFILE_DAT_MEMBER* basement = reread.FindCode(u"BSMT");
    ASSERT_NE(basement, nullptr);
    EXPECT_DOUBLE_EQ(basement->lineWidth, 4.0 / 6.0);
    EXPECT_EQ(ColorFromIndex(basement->colourA), RGB(255, 0, 0));
    EXPECT_EQ(basement->name.Text(), "Basement");
    ASSERT_NE(reread.FindCode(u"GLA3"), nullptr) << "the whole tree is written";
    EXPECT_NE(reread.FindCode(u"CUST"), nullptr);

    // An area of a code the table lacks.
    std::filesystem::remove(HostPath(u"VNWDDA1.DAT"));
    AREA_CONTAINER* odd = AddArea(u"XYZ", u"Odd");
    steps.Then([](HWND outer) {
        HWND page = sheet::Show(outer, PropertiesTab);
        sheet::Click(page, ADC_Properties::SaveAsDefault);
        sheet::Ok(outer);
    });
    Controller().EditAreaProperties(*odd);
    EXPECT_TRUE(steps.Done());
    EXPECT_FALSE(Exists(u"VNWDDA1.DAT"));
}

// With the per-device display option the sheet has a fourth tab, whose
// "Apply" writes the attribute file at once, cancelled or not; the
// document's own attributes follow, so the areas show it and a later save
// of the map keeps it.
TEST_F(AreaSheetTest, TheDisplayPageAppliesToTheAttributeFileAndTheAreas)
{
    int tabsWithout = 0;
    ModalSteps steps;
    steps.Then([&](HWND outer) {
        tabsWithout = sheet::TabCount(outer);
        sheet::Cancel(outer);
    });
    DefineArea();
    EXPECT_EQ(tabsWithout, 3);

    Settings().perDeviceAreaDisplay = 1;
    Members().areaAttributes->SetAllEnabled();
    AREA_CONTAINER* living = AddArea(u"GLA", u"Living");
    int tabsWith = 0;
    bool applyAtStart = true, applyAfterChange = false, applyAfterApply = true;
    steps.Then([&](HWND outer) {
        tabsWith = sheet::TabCount(outer);
        HWND page = sheet::Show(outer, DisplayTab);
        applyAtStart = Enabled(page, ADC_Override::ApplyButton);
        SetDlgItemTextW(page, ADC_StylePage::WidthEdit, u"5");
        applyAfterChange = Enabled(page, ADC_Override::ApplyButton);
        sheet::Click(page, ADC_Override::ApplyButton);
        applyAfterApply = Enabled(page, ADC_Override::ApplyButton);
        sheet::Cancel(outer);
    });
    DefineArea();
    EXPECT_EQ(tabsWith, 4);
    EXPECT_FALSE(applyAtStart);
    EXPECT_TRUE(applyAfterChange);
    EXPECT_FALSE(applyAfterApply);
    EXPECT_TRUE(started.empty());

    AreaAttributeMap file;
    ASSERT_EQ(file.Load(), DataFileStatus::Read);
    ASSERT_NE(file.Find("GLA"), nullptr);
    EXPECT_EQ(file.Find("GLA")->pen.width, 5);
    EXPECT_EQ(living->Member().DisplayOverride().pen.width, 5);
    // An area of a code without an entry makes the document save its map.
    AddArea(u"XYZ", u"Odd");
    Holder().ApplyAreaAttributes();
    AreaAttributeMap again;
    ASSERT_EQ(again.Load(), DataFileStatus::Read);
    EXPECT_EQ(again.Find("GLA")->pen.width, 5);
    EXPECT_NE(again.Find("XYZ"), nullptr);
}

// The page saves a copy of the document's map: it follows the map's rule
// for a damaged file, which is set aside, never written over.
TEST_F(AreaSheetTest, TheDisplayPageSavesBesideADamagedAttributeFile)
{
    const std::string damaged = std::string("\5\0\0\0GLA", 7);
    WriteFile(u"PNWDDA1.DAT", damaged);
    EXPECT_EQ(Members().areaAttributes->Load(true), DataFileStatus::SetAside);
    EXPECT_EQ(messages.size(), 1u);
    Settings().perDeviceAreaDisplay = 1;
    Members().areaAttributes->SetAllEnabled();
    AddArea(u"GLA", u"Living");

    ModalSteps steps;
    steps.Then([&](HWND outer) {
        HWND page = sheet::Show(outer, DisplayTab);
        SetDlgItemTextW(page, ADC_StylePage::WidthEdit, u"4");
        sheet::Click(page, ADC_Override::ApplyButton);
        sheet::Cancel(outer);
    });
    DefineArea();

    EXPECT_EQ(ReadFile(u"PNWDDA1.DAT.damaged"), damaged);
    AreaAttributeMap file;
    ASSERT_EQ(file.Load(), DataFileStatus::Read);
    ASSERT_NE(file.Find("GLA"), nullptr);
    EXPECT_EQ(file.Find("GLA")->pen.width, 4);
}

// Editing an area subtracted from another: the Name page shows it so, and
// OK without a look at that page keeps it so.
TEST_F(AreaSheetTest, AnAutoSubtractedAreaKeepsItsParent)
{
    AREA_CONTAINER* garage = AddArea(u"GAR", u"Garage");
    AREA_CONTAINER* porch = AddArea(u"P/P", u"Porch");
    AREA_CONTAINER* kitchen = AddArea(u"OTH", u"Storage");
    AreaDefinition subtracted = *kitchen->Member().GetDefinition();
    subtracted.autoSubtract = 1;
    kitchen->SetDefinition(subtracted);
    kitchen->SetParentArea(garage);
    const std::int32_t id = kitchen->Member().AreaIdRef();

    bool autoSubtractChecked = false;
    std::u16string shown;
    ModalSteps steps;
    steps.Then([&](HWND outer) {
        HWND name = sheet::Show(outer, NameTab);
        autoSubtractChecked = Checked(name, ADC_Name::AutoSubtract);
        shown = ItemText(name, ADC_Name::SubtractFrom);
        sheet::Cancel(outer);
    });
    steps.Then([](HWND outer) {
        sheet::Ok(outer); // on to the Name tab
        sheet::Ok(outer);
    });
    Controller().EditAreaProperties(*kitchen);
    Controller().EditAreaProperties(*kitchen);
    EXPECT_TRUE(autoSubtractChecked);
    EXPECT_EQ(shown, u"GAR Garage");
    const std::vector<std::int32_t>& under = garage->Member().SubAreaIdsRef();
    EXPECT_NE(std::find(under.begin(), under.end(), id), under.end());
    EXPECT_TRUE(porch->Member().SubAreaIdsRef().empty());
    EXPECT_EQ(kitchen->Member().GetDefinition()->autoSubtract, 1);

    // Then moved to the porch.
    steps.Then([&](HWND outer) {
        HWND name = sheet::Show(outer, NameTab);
        sheet::ChooseEntry(name, ADC_Name::SubtractFrom, 1);
        sheet::Ok(outer);
    });
    Controller().EditAreaProperties(*kitchen);
    EXPECT_TRUE(garage->Member().SubAreaIdsRef().empty());
    EXPECT_EQ(porch->Member().SubAreaIdsRef(), std::vector<std::int32_t>{id});
}

// An area of a sub-category: its category's row is chosen, and OK leads
// into the sub-categories with the area's own code chosen; the new name
// given there reaches the area, which the document notes as modified.
TEST_F(AreaSheetTest, EditingASubCategoryAreaGoesThroughItsCategory)
{
    AREA_CONTAINER* bedroom = AddArea(u"GLA3", u"Bedroom");
    int outerRow = -1, nestedRow = -1;
    std::u16string nameShown;
    ModalSteps steps;
    steps.Then([&](HWND outer) {
        outerRow = sheet::SelectedRow(List(sheet::Current(outer)));
        sheet::Ok(outer);
    });
    steps.Then([&](HWND nested) {
        nestedRow = sheet::SelectedRow(List(sheet::Current(nested)));
        HWND name = sheet::Show(nested, NameTab);
        nameShown = ItemText(name, ADC_Name::NameEdit);
        Type(name, ADC_Name::NameEdit, u"Guest Room");
        sheet::Ok(nested);
    });
    EXPECT_FALSE(world->IsModified());
    Controller().EditAreaProperties(*bedroom);
    EXPECT_EQ(steps.captions, (std::vector<std::u16string>{u"Editing Area Properties", u"Define Area"}));
    EXPECT_EQ(outerRow, 0);
    EXPECT_EQ(nestedRow, 2);
    EXPECT_EQ(nameShown, u"Bedroom");
    EXPECT_EQ(CodeOf(*bedroom->Member().GetDefinition()), u"GLA3");
    EXPECT_EQ(DefinitionText(bedroom->Member().GetDefinition()->name), u"Guest Room");
    EXPECT_TRUE(world->IsModified());
}

// The sample shows the chosen code's outline across its middle on white.
TEST_F(AreaSheetTest, TheSampleDrawsTheChosenOutline)
{
    FindDefinition(Table().Table().Members(), "BSMT")->colourA = 5;
    COLORREF middle = 0, top = 0;
    ModalSteps steps;
    steps.Then([&](HWND outer) {
        HWND page = sheet::Current(outer);
        sheet::TapRow(List(page), 2);
        HWND sample = GetDlgItem(page, ADC_Define::Sample);
        UpdateWindow(sample);
        RECT client{};
        GetClientRect(sample, &client);
        HBITMAP shot = CaptureWindow(sample);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, shot);
        middle = GetPixel(dc, client.right / 2, client.bottom / 2);
        top = GetPixel(dc, client.right / 2, 1);
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(shot);
        sheet::Cancel(outer);
    });
    DefineArea();
    EXPECT_EQ(middle, ColorFromIndex(5));
    EXPECT_EQ(top, RGB(255, 255, 255));
}
