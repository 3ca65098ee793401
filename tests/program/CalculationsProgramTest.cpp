// The calculations view and Choose Area in the running program: the view
// opened by its key and its menu command, an area reopened through Choose
// Area. What the view's tree shows is read from the program's screen,
// against the same tree made here with the rows expected.
#include "tests/program/ProgramFixture.h"

#include <string>
#include <vector>

#include "document/ObjectHolder.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/process.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "tests/document/StoreFixture.h"

namespace {

constexpr WORD ExitCommand = 40007;
constexpr WORD ReopenClosedAreaCommand = 40010;
constexpr WORD CalculationsCommand = 40042;
constexpr WORD CalculationsTemplate = 142;
constexpr int CalculationsTree = 1172;
constexpr int ChooseAreaList = 1007;
constexpr RECT WorkArea{0, 26, 240, 294};

// A row of the tree: a leaf, or an item whose children are shown or hidden.
enum class Row { Leaf, Open, Closed };
struct TreeLine {
    std::size_t depth;
    std::u16string text;
    Row row;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
};

INT_PTR FillTree(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    SHINITDLGINFO shell{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    SHInitDialog(&shell);
    HWND tree = GetDlgItem(dialog, CalculationsTree);
    std::vector<HTREEITEM> parents;
    std::vector<HTREEITEM> expanded;
    for (const TreeLine& line : *reinterpret_cast<const std::vector<TreeLine>*>(lParam)) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = line.depth == 0 ? TVI_ROOT : parents[line.depth - 1];
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
        insert.item.pszText = const_cast<LPWSTR>(line.text.c_str());
        insert.item.cChildren = line.row == Row::Closed ? 1 : 0;
        auto* item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
        parents.resize(line.depth);
        parents.push_back(item);
        if (line.row == Row::Open)
            expanded.push_back(item);
    }
    for (HTREEITEM item : expanded)
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    return TRUE;
}

// The view's tree as it shows the rows: the view's own template run here
// with the rows put in, the tree's picture taken. The children of a closed
// row are not needed: its button shows them.
Picture ExpectedTree(const std::vector<TreeLine>& lines)
{
    Picture picture;
    const ModalScript previous = SetModalScript([&](HWND dialog) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        HWND tree = GetDlgItem(dialog, CalculationsTree);
        RECT rect{};
        GetWindowRect(tree, &rect);
        picture.width = rect.right - rect.left;
        picture.height = rect.bottom - rect.top;
        HBITMAP shot = CaptureWindow(tree);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ before = SelectObject(dc, shot);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.pixels.push_back(GetPixel(dc, x, y));
        SelectObject(dc, before);
        DeleteDC(dc);
        DeleteObject(shot);
        EndDialog(dialog, IDOK);
    });
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(CalculationsTemplate), nullptr, FillTree,
                    reinterpret_cast<LPARAM>(&lines));
    SetModalScript(previous);
    return picture;
}

// How many pixels of the window's rectangle on the screen differ from the
// picture (all of them when the sizes differ).
int Differences(const Snapshot& shot, const ProbeWindow& window, const Picture& expected)
{
    const int width = window.rect.right - window.rect.left;
    const int height = window.rect.bottom - window.rect.top;
    if (width != expected.width || height != expected.height)
        return width * height;
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differing += shot.Pixel(window.rect.left + x, window.rect.top + y) !=
                         expected.pixels[static_cast<std::size_t>(y * width + x)];
    return differing;
}

class CalculationsInProgram : public ProgramFixture {
protected:
    // The program on the sketch, its title shown.
    HWND Open(const std::u16string& name, const std::function<void(OBJECT_HOLDER&)>& draw)
    {
        MarkRunBefore();
        WriteDrawnSketch(u"\\My Documents\\" + name + u".vn3", draw);
        program_ = Start({"\\My Documents\\" + std::string(name.begin(), name.end()) + ".vn3"});
        HWND main = WaitForMainWindow();
        const std::u16string title = u"Vorn - " + name + u" - Page 1:1";
        EXPECT_EQ(WaitForText(main, title), title);
        return main;
    }

    // The view over the work area, its tree showing the rows.
    void ExpectView(HWND view, const std::vector<TreeLine>& shown)
    {
        const Snapshot shot = TakeSnapshot(view);
        const ProbeWindow* dialog = shot.FindByText("Calculations");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(std::tie(dialog->rect.left, dialog->rect.top, dialog->rect.right, dialog->rect.bottom),
                  std::tie(WorkArea.left, WorkArea.top, WorkArea.right, WorkArea.bottom));
        const ProbeWindow* tree = shot.Find("SysTreeView32", CalculationsTree);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(Differences(shot, *tree, ExpectedTree(shown)), 0);
    }

    pid_t program_ = 0;
};

TEST_F(CalculationsInProgram, TheKeyAndTheCommandShowTheNetSizesAndPerimetersByCode)
{
    // GLA1 less the stairs within it, and GLA2: GLA opens on its two floors.
    const auto draw = [](OBJECT_HOLDER& store) {
        AREA_CONTAINER* living = AddRectangleArea(store, 1, 40, 30, u"GLA1", u"Living");
        AddRectangleArea(store, 1, 20, 30, u"GLA2", u"Upstairs");
        SubtractFrom(*AddRectangleArea(store, 1, 5, 10, u"OTH", u"Stairs"), *living);
    };
    const std::vector<TreeLine> shown = {
        {0, u"Calculations = 1800ft²", Row::Open},
        {1, u"GLA = 1750ft²", Row::Open},
        {2, u"Total Perimeter = 240ft", Row::Leaf},
        {2, u"GLA1 = 1150ft²", Row::Closed},
        {2, u"GLA2 = 600ft²", Row::Closed},
        {1, u"OTH = 50ft²", Row::Closed},
    };
    HWND main = Open(u"Floors", draw);
    ASSERT_NE(main, nullptr);
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "c" : "View, Calculations");
        if (byKey)
            Key(main, 'C');
        else
            Command(main, CalculationsCommand);
        HWND view = WaitForWindow(nullptr, u"Calculations");
        ASSERT_NE(view, nullptr);
        ExpectView(view, shown);
        Tap(main, 224, 13); // Done
        ASSERT_TRUE(WaitUntilGone(view));
    }
    Command(main, ExitCommand);
    EXPECT_EQ(WaitForExit(program_), 0) << "the view changed nothing: no question";
}

TEST_F(CalculationsInProgram, ReopenClosedAreaReopensTheAreaChosenFromTheList)
{
    HWND main = Open(u"Two", [](OBJECT_HOLDER& store) {
        AddRectangleArea(store, 1, 40, 30, u"GLA1", u"Living");
        AddRectangleArea(store, 1, 20, 10, u"GAR", u"Garage");
    });
    ASSERT_NE(main, nullptr);
    Command(main, ReopenClosedAreaCommand);
    HWND chooser = WaitForWindow(nullptr, u"Choose Area");
    ASSERT_NE(chooser, nullptr);
    const Snapshot listed = TakeSnapshot(chooser);
    const ProbeWindow* list = listed.Find("SysListView32", ChooseAreaList);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->visible);
    // The second row, then OK.
    Key(chooser, VK_DOWN);
    Key(chooser, VK_DOWN);
    Key(chooser, VK_RETURN);
    ASSERT_TRUE(WaitUntilGone(chooser));

    Command(main, CalculationsCommand);
    HWND view = WaitForWindow(nullptr, u"Calculations");
    ASSERT_NE(view, nullptr);
    ExpectView(view, {
                         {0, u"Calculations = Open", Row::Open},
                         {1, u"GLA = 1200ft²", Row::Closed},
                         {1, u"GAR = Open", Row::Closed},
                     });
    Answer(view, IDOK);
    EXPECT_TRUE(WaitUntilGone(view));
    // The program refuses to close on an open area; the fixture ends it.
}

} // namespace
