// The application object: making, attaching and deleting its components,
// the view's messages and questions, the command-bar listeners, the window
// title, the summary for the control, the page-image footer and the
// registry value of the session.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controllink/ICCommunicationData.h"
#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "editing/ControlSelector.h"
#include "geometry/Numeric.h"
#include "objects/AreaContainer.h"
#include "objects/DrawingObject.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/strings.h"
#include "platform/window.h"
#include "shell/BitmapSurface.h"
#include "shell/ScreenRect.h"
#include "shell/WorldScreen.h"
#include "sketch/Sketch.h"
#include "sketch/SketchWindow.h"
#include "tests/document/WorldFixture.h"

namespace {

using Log = std::vector<std::string>;

// Builds one entry from a label and decimal numbers parted by single spaces, so a whole call can
// be compared as a string: "mouse" with 513 and 7 gives "mouse 513 7". A bool argument comes out
// as 0 or 1.
std::string Text(const char* what, std::int64_t a)
{
    return std::string(what) + " " + std::to_string(a);
}

std::string Text(const char* what, std::int64_t a, std::int64_t b)
{
    return Text(what, a) + " " + std::to_string(b);
}

// Writes to the same log as the other doubles, so the order across components shows in one list.
// The log is held by reference and must outlive the world, whose destructor still writes to it.
class LoggedWorld : public WORLD {
public:
    LoggedWorld(bool showMessages, Log& log) : WORLD(showMessages, CONTROL_SELECTOR::Make), log_(log) { log_.push_back("world made"); }
    ~LoggedWorld() override { log_.push_back("world deleted"); }
    void Attach(ComponentBlock* components) override
    {
        // The block is inspected before the base class sees it, so the entry tells whether the
        // other components were already in their slots when the world was attached.
        log_.push_back(components->userInterface && components->worldScreen && components->world == this
                ? "world attached to the whole block"
                : "world attached to a partial block");
        WORLD::Attach(components);
    }

private:
    Log& log_;
};

// Records the input it is handed; on deletion it reports a state change,
// which reaches the sketch's listeners only if the sketch still listens.
class LoggedUi : public USERINTERFACE {
public:
    explicit LoggedUi(Log& log) : log_(log) { log_.push_back("ui made"); }
    ~LoggedUi() override
    {
        log_.push_back("ui deleted");
        // The base part of the object is still alive while this destructor body runs, so the
        // router can still send the change to whoever listens to it.
        SetCommandBarState(InputState{});
    }
    void Attach(ComponentBlock* components, HINSTANCE instance, HWND view, HWND menuBar) override
    {
        log_.push_back(components->world && components->worldScreen ? "ui attached to the whole block"
                                                                     : "ui attached to a partial block");
        USERINTERFACE::Attach(components, instance, view, menuBar);
    }
    void OnCreate() override { input.push_back("create"); }
    void OnDestroy() override { input.push_back("destroy"); }
    void OnActivate() override { input.push_back("activate"); }
    void OnPaint(const ScreenRect& area, bool all) override
    {
        // Keeps the width of the area and the flag alone: an empty area with the flag set reads
        // "paint 0 1", without it "paint 0 0".
        input.push_back(Text("paint", area.right - area.left, all));
    }
    void OnKey(std::uint32_t message, std::uint32_t key) override { input.push_back(Text("key", message, key)); }
    void OnChar(std::uint32_t message, std::uint32_t c) override { input.push_back(Text("char", message, c)); }
    void OnMouse(std::uint32_t message, WPARAM, LPARAM lParam) override
    {
        input.push_back(Text("mouse", message, lParam));
    }
    void OnRightButtonDown(LPARAM lParam) override { input.push_back(Text("right", lParam)); }
    void OnCommand(std::uint32_t message, std::uint32_t identifier) override
    {
        input.push_back(Text("command", message, identifier));
    }
    // The constant true lets a test tell an answer that came from the router from the false that a
    // sketch without a router gives.
    bool IsDefineAreaDialogOpen() override { return true; }
    void PostToDefineAreaDialog() override { input.push_back("cancel define area"); }

    // Kept apart from the shared log, so forwarded input can be compared without the entries for
    // making, capture and painting. It goes with the router, so it must be read before the sketch
    // is deleted.
    Log input;

private:
    Log& log_;
};

class LoggedScreen : public WORLDSCREEN {
public:
    explicit LoggedScreen(Log& log) : log_(log) { log_.push_back("screen made"); }
    ~LoggedScreen() override { log_.push_back("screen deleted"); }
    void ZoomToFrame() override
    {
        log_.push_back("screen fitted");
        WORLDSCREEN::ZoomToFrame();
    }

private:
    Log& log_;
};

// The three handles need only be non-null and different from one another here: the fake window
// compares them and does not use them as real handles.
HWND const View = reinterpret_cast<HWND>(0x100);
HWND const OtherWindow = reinterpret_cast<HWND>(0x200);
HINSTANCE const Instance = reinterpret_cast<HINSTANCE>(0x300);

// One capture for the whole window layer, as the platform keeps it.
class FakeWindow : public SketchWindow {
public:
    explicit FakeWindow(Log& log) : log_(log) {}
    void SetCapture(HWND window) override
    {
        log_.push_back(window == View ? "capture view" : "capture other");
        capture = window;
    }
    HWND GetCapture() override { return capture; }
    void ReleaseCapture() override
    {
        log_.push_back("release capture");
        capture = nullptr;
    }
    void ShowRendererIn(WORLDSCREEN&, HWND view, HINSTANCE instance) override
    {
        // Wrong arguments give a different entry, so a comparison of the log checks the handles
        // together with the order of the calls.
        log_.push_back(view == View && instance == Instance ? "view shown" : "wrong view shown");
    }
    void BeginPaint(WORLDSCREEN&) override { log_.push_back("begin paint"); }
    void EndPaint(WORLDSCREEN&) override { log_.push_back("end paint"); }

    // Public so that a test can take the capture away or hand it to another window without a call
    // that would add to the log.
    HWND capture = nullptr;

private:
    Log& log_;
};

struct StateLog : SketchEvents {
    void OnStateChanged(std::int32_t zoomed, std::int32_t freeForm, std::int32_t, std::int32_t, std::int32_t,
        std::int32_t, std::int32_t, std::int32_t, std::int32_t symbolMarkersHidden) override
    {
        // Packs three of the nine values into decimal digits, which works while each is a single
        // digit: 1, 1 and 1 give 111, and free form alone gives 10.
        calls.push_back(zoomed * 100 + freeForm * 10 + symbolMarkersHidden);
    }
    std::vector<std::int32_t> calls;
};

constexpr const char16_t* ProgramKey = u"Software\\Velumar";

// Returns nothing because ASSERT_EQ needs a void function. A failed assertion ends this helper
// only, and the calling test goes on.
void SetString(const char16_t* name, std::u16string_view value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, ProgramKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
        static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    // The size written above includes the terminating zero, as REG_SZ expects: "Den" is (3 + 1) *
    // 2 = 8 bytes. The view must therefore cover text with a zero right behind it, such as a
    // literal.
    RegCloseKey(key);
}

// Passes no data buffer, so the registry reports just the size and a value of whatever length is
// found. A missing key counts as a missing value.
bool HasValue(const char16_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ProgramKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    const bool found = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

// Opens the key instead of creating it, so asking the question does not bring the key into being.
bool HasProgramKey()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ProgramKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

class SketchTest : public DataFileTest {
protected:
    // A sketch whose components log what happens to them.
    std::unique_ptr<SKETCH> MakeLoggedSketch()
    {
        SketchParts parts;
        parts.makeWorld = [this](bool showMessages) { return new LoggedWorld(showMessages, log); };
        parts.makeUserInterface = [this] {
            // The sketch deletes the router, so this is a borrowed pointer for reading the input
            // and raising state changes. It dangles once the sketch is gone, and the next logged
            // sketch replaces it.
            ui = new LoggedUi(log);
            return ui;
        };
        parts.makeScreen = [this] { return new LoggedScreen(log); };
        parts.window = &window;
        return std::make_unique<SKETCH>(View, nullptr, Instance, 1, parts);
    }
    // A sketch of the program's own components.
    std::unique_ptr<SKETCH> MakeSketch(SketchParts parts = {})
    {
        // Set last, so the fake window is used whatever the caller put into the parts.
        parts.window = &window;
        return std::make_unique<SKETCH>(View, nullptr, Instance, 1, parts);
    }

    // Declared before the window, which binds a reference to it during construction. The tests
    // hold their sketches as locals, so the components are deleted, and write their last entries,
    // while the log still exists.
    Log log;
    FakeWindow window{log};
    LoggedUi* ui = nullptr;
};

TEST_F(SketchTest, ComponentsAreMadeAttachedAndDeletedInOrder)
{
    auto sketch = MakeLoggedSketch();
    StateLog listener;
    sketch->AddListener(&listener);
    // Copies the first seven entries, one for each expected step, so anything logged later does
    // not disturb the comparison.
    const Log made(log.begin(), log.begin() + 7);
    EXPECT_EQ(made, (Log{"world made", "ui made", "screen made", "view shown", "screen fitted",
                        "ui attached to the whole block", "world attached to the whole block"}));
    ComponentBlock* block = sketch->Components();
    ASSERT_NE(block->world, nullptr);
    EXPECT_EQ(block->world->Members()->holder, static_cast<ObjectStoreServices*>(block->world->Holder()));
    EXPECT_FALSE(sketch->IsModified());
    EXPECT_TRUE(sketch->GetCurrentPath().empty());

    log.clear();
    // Deleted by hand while the listener, a later local that would otherwise go first, is still
    // alive and registered. The router reports a state change from its destructor, so an empty
    // list of calls proves that the sketch had stopped listening by then.
    sketch.reset();
    EXPECT_EQ(log, (Log{"world deleted", "ui deleted", "screen deleted"}));
    EXPECT_TRUE(listener.calls.empty()) << "the sketch left the router's listeners before it was deleted";
}

TEST_F(SketchTest, MissingComponentsMakeEveryOperationDoNothing)
{
    SketchParts parts;
    parts.makeWorld = [](bool) -> WORLD* { return nullptr; };
    parts.makeUserInterface = []() -> USERINTERFACE* { return nullptr; };
    // Covers the second way a component can be missing: the other two factories return null, this
    // one throws. The sketch must still be constructed, with the slot left null.
    parts.makeScreen = []() -> WORLDSCREEN* { throw std::bad_alloc(); };
    auto sketch = MakeSketch(parts);
    EXPECT_EQ(sketch->Components()->world, nullptr);
    EXPECT_EQ(sketch->Components()->worldScreen, nullptr);

    for (std::uint32_t message : {WM_CREATE, WM_PAINT, WM_LBUTTONDOWN})
        EXPECT_EQ(sketch->ForwardMessage(message, 0, 0), 0);
    // The fives are markers: when the question is answered with false, the horizontal position
    // must still be 5 and not a zero that looks like a real answer.
    std::int32_t h = 5, v = 5, hp = 5, vp = 5;
    EXPECT_FALSE(sketch->GetScrollInfo(h, v, hp, vp));
    EXPECT_EQ(h, 5);
    EXPECT_FALSE(sketch->IsModified());
    EXPECT_FALSE(sketch->IsDefineAreaOpen());
    EXPECT_EQ(sketch->GetState(), 0);
    EXPECT_EQ(sketch->BeginPaint(), 0);
    EXPECT_EQ(sketch->OnSize(), 0);
    std::u16string title;
    sketch->BuildTitle(title);
    // Without a world there is no page to name, so the title is the bare program name and has no "
    // - Page" part.
    EXPECT_EQ(title, u"Vorn");
    EXPECT_EQ(sketch->BuildCommunicationData().GetPageCount(), 0);
    EXPECT_EQ(sketch->GetFormatCode(), 24) << "the settings' default without settings";
    EXPECT_EQ(log, (Log{})) << "no capture without a router, nothing painted without a renderer";
}

TEST_F(SketchTest, ViewMessagesReachTheRouterAndThePenIsCaptured)
{
    struct Case {
        const char* name;
        std::vector<std::uint32_t> messages;
        Log input;
        Log window;
    };
    // Each message is sent with wParam 65 and lParam 7, so keys and characters show 65, while pen
    // and tap-and-hold entries show 7. The number before it is the message itself: 513, 512 and
    // 514 are pen down, move and up. In the last case WM_COMMAND is dropped, because commands
    // reach the router through PostCommand.
    const Case cases[] = {
        {"a move before the pen is down", {WM_MOUSEMOVE}, {}, {}},
        {"a pen-up without a pen-down", {WM_LBUTTONUP}, {}, {}},
        {"a second pen-down while down", {WM_LBUTTONDOWN, WM_LBUTTONDOWN}, {"mouse 513 7"}, {"capture view"}},
        {"down, move, up, then a move",
            {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_MOUSEMOVE},
            {"mouse 513 7", "mouse 512 7", "mouse 514 7"},
            {"capture view", "release capture"}},
        {"keys, characters, tap-and-hold",
            {WM_KEYDOWN, WM_CHAR, WM_RBUTTONDOWN},
            {"key 256 65", "char 258 65", "right 7"},
            {}},
        {"creation, activation, destruction",
            {WM_CREATE, WM_ACTIVATE, WM_DESTROY},
            {"create", "activate", "destroy"},
            {}},
        {"painting with selections", {WM_PAINT}, {"paint 0 1"}, {}},
        {"other messages", {WM_COMMAND, 0x0005, 0x0203}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sketch for each case, since whether the pen is down is remembered between
        // messages. Clearing the log afterwards drops the entries from construction, leaving just
        // the capture calls.
        auto sketch = MakeLoggedSketch();
        log.clear();
        for (std::uint32_t message : c.messages)
            EXPECT_EQ(sketch->ForwardMessage(message, 65, 7), 0);
        EXPECT_EQ(ui->input, c.input);
        EXPECT_EQ(log, c.window);
    }
}

// Releases of 'A' and of key 0x10 are dropped, while both the press and the release of VK_CONTROL,
// which is 17, arrive as messages 256 and 257.
TEST_F(SketchTest, OnlyTheReleaseOfCtrlIsForwarded)
{
    auto sketch = MakeLoggedSketch();
    sketch->ForwardMessage(WM_KEYUP, 'A', 0);
    sketch->ForwardMessage(WM_KEYUP, 0x10, 0);
    EXPECT_TRUE(ui->input.empty());
    sketch->ForwardMessage(WM_KEYDOWN, VK_CONTROL, 0);
    sketch->ForwardMessage(WM_KEYUP, VK_CONTROL, 0);
    EXPECT_EQ(ui->input, (Log{"key 256 17", "key 257 17"}));
}

TEST_F(SketchTest, ALostCaptureIsTakenBackUnlessAnotherWindowHoldsIt)
{
    auto sketch = MakeLoggedSketch();
    sketch->ForwardMessage(WM_LBUTTONDOWN, 0, 1);
    window.capture = nullptr; // lost while the pen was down
    sketch->ForwardMessage(WM_MOUSEMOVE, 0, 2);
    EXPECT_EQ(window.capture, View);
    // A null capture is taken back on the next move, but one held by another window is left alone,
    // so the log stays empty. The move itself still reaches the router, as "mouse 512 3" shows.
    window.capture = OtherWindow;
    log.clear();
    sketch->ForwardMessage(WM_MOUSEMOVE, 0, 3);
    EXPECT_EQ(window.capture, OtherWindow);
    EXPECT_EQ(log, (Log{}));
    EXPECT_EQ(ui->input, (Log{"mouse 513 1", "mouse 512 2", "mouse 512 3"}));
}

TEST_F(SketchTest, CommandsPaintingAndTheDefineAreaSheetGoThrough)
{
    auto sketch = MakeLoggedSketch();
    log.clear();
    EXPECT_EQ(sketch->PostCommand(WM_COMMAND, 40031, 0), 0);
    EXPECT_EQ(sketch->BeginPaint(), 0);
    EXPECT_EQ(sketch->PaintWithoutSelection(), 0);
    EXPECT_EQ(sketch->EndPaint(), 0);
    sketch->NotifyDefineArea();
    EXPECT_TRUE(sketch->IsDefineAreaOpen());
    // The command entry shows WM_COMMAND as 273. Painting without selection sends the paint call
    // with its flag at 0, where WM_PAINT sends 1. Starting and ending the paint go to the window
    // and so appear in the log instead.
    EXPECT_EQ(ui->input, (Log{"command 273 40031", "paint 0 0", "cancel define area"}));
    EXPECT_EQ(log, (Log{"begin paint", "end paint"}));
}

TEST_F(SketchTest, ThePromptTextsComeFromTheCurrentTool)
{
    // Declared before the sketch so that it is destroyed after it: each tool controller made below
    // keeps a pointer to it.
    FixedPrompts prompts;
    SketchParts parts;
    parts.makeWorld = [&prompts](bool showMessages) {
        return new WORLD(showMessages, [&prompts]() -> ToolController* {
            auto* controller = new RecordingController;
            controller->statusText = &prompts;
            return controller;
        });
    };
    auto sketch = MakeSketch(parts);
    EXPECT_EQ(sketch->GetState(), 7);
    MULTIFONT_UNICODE2D prompt;
    MULTIFONT_UNICODE2D entry;
    MULTIFONT_UNICODE2D first;
    MULTIFONT_UNICODE2D second;
    sketch->GetPromptText(prompt);
    sketch->GetEntryText(entry);
    sketch->GetSegmentTexts(first, second);
    EXPECT_EQ(prompt.GetText(), u"prompt");
    EXPECT_EQ(entry.GetText(), u"entry");
    EXPECT_EQ(first.GetText() + second.GetText(), u"firstsecond");
}

TEST_F(SketchTest, CommandBarStatesReachEveryListenerInOrder)
{
    auto sketch = MakeLoggedSketch();
    StateLog first, second;
    sketch->AddListener(&first);
    sketch->AddListener(&second);
    // The same listener is added a second time on purpose. It gets its own entry, so one state
    // change gives it 111 twice, and a single removal must take both entries.
    sketch->AddListener(&first);
    ui->SetCommandBarState(InputState{1, 1, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(first.calls, (std::vector<std::int32_t>{111, 111}));
    EXPECT_EQ(second.calls, (std::vector<std::int32_t>{111}));

    sketch->RemoveListener(&first);
    // Calls the sketch's own handler directly instead of going through the router. The remaining
    // listener gets 0 * 100 + 1 * 10 + 0 = 10.
    sketch->OnStateChanged(0, 1, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(first.calls.size(), 2u) << "removing takes every entry";
    EXPECT_EQ(second.calls.back(), 10);
}

TEST_F(SketchTest, TheTitleNamesTheFileAndThePage)
{
    auto sketch = MakeSketch();
    OBJECT_HOLDER* store = sketch->Components()->world->Holder();
    std::u16string title;
    sketch->BuildTitle(title);
    EXPECT_EQ(title, u"Vorn - Page 1:1") << "a new sketch";

    store->AppendPage();
    store->AppendPage();
    store->SetCurrentPage(2);
    // With three pages and the second one current, the page part is 2:3 throughout. The folder is
    // dropped first and then the last extension of the file name: the dot in "Jobs.2004" cuts
    // nothing, and "a.b.pvn" loses only ".pvn".
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"\\My Documents\\Smith.vn3", u"Vorn - Smith - Page 2:3"},
        {u"Plan", u"Vorn - Plan - Page 2:3"},
        {u"\\Jobs.2004\\Plan", u"Vorn - Plan - Page 2:3"},
        {u"\\Jobs\\a.b.pvn", u"Vorn - a.b - Page 2:3"},
    };
    for (const auto& [path, expected] : cases) {
        sketch->SetCurrentPath(path);
        sketch->BuildTitle(title);
        EXPECT_EQ(title, expected);
    }
}

TEST_F(SketchTest, TheSummaryCarriesTheAreasAndTheSavedPath)
{
    auto sketch = MakeSketch();
    OBJECT_HOLDER* store = sketch->Components()->world->Holder();
    // A rectangle of 20 by 30, hence the size of 600 expected in the record. The page appended
    // next makes the page count 2 without adding an area.
    AddRectangleArea(*store, 1, 20, 30, u"GLA1", u"Living");
    store->AppendPage();

    const ICCommunicationData unsaved = sketch->BuildCommunicationData();
    EXPECT_TRUE(unsaved.GetFileName().empty());
    EXPECT_EQ(unsaved.GetPageCount(), 2);
    ASSERT_EQ(unsaved.GetAreas().Count(), 1);
    AreaCommunication record;
    unsaved.GetAreas().GetAt(record, 0);
    EXPECT_EQ(record.code, u"GLA1");
    EXPECT_DOUBLE_EQ(record.size, 600.0);

    sketch->SetCurrentPath(u"\\My Documents\\Smith.vn3");
    const ICCommunicationData saved = sketch->BuildCommunicationData();
    EXPECT_EQ(saved.GetFileName(), u"\\My Documents\\Smith.vn3");
    EXPECT_EQ(saved.GetPageCount(), 2);
    EXPECT_EQ(saved.GetAreas().Count(), 1);
}

TEST_F(SketchTest, TheSaveFormatComesFromTheSettings)
{
    // Pairs of the setting and the expected code. Zero, which is none of the three listed
    // settings, gives the same 24 as setting 3.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{1, 32}, {2, 29}, {3, 24}, {0, 24}};
    for (const auto& [saveFormat, code] : cases) {
        auto sketch = MakeSketch();
        sketch->SetCurrentPath(u"\\x.vn2");
        sketch->Components()->world->Members()->settings->defaultSaveFormat = saveFormat;
        // Takes the format from the settings again and forgets the path. The path was set above so
        // that finding it empty afterwards means something.
        sketch->ResetFileState();
        EXPECT_EQ(sketch->GetFormatCode(), code) << saveFormat;
        EXPECT_TRUE(sketch->GetCurrentPath().empty());
    }
}

TEST_F(SketchTest, TheSessionAreaNamesGoWithTheSketch)
{
    EXPECT_FALSE(HasProgramKey());
    auto sketch = MakeSketch();
    EXPECT_TRUE(HasProgramKey()) << "made when missing";
    // The values are written after the sketch has made the key and before it is deleted. Deletion
    // must remove the session's value alone, leaving its two neighbours and the key in place.
    SetString(u"SessionAreaNames", u"Den");
    SetString(u"UserAreaNames", u"Loft");
    SetString(u"HelpFile", u"\\Windows\\Vorn.htm");
    sketch.reset();
    EXPECT_FALSE(HasValue(u"SessionAreaNames"));
    EXPECT_TRUE(HasValue(u"UserAreaNames"));
    EXPECT_TRUE(HasValue(u"HelpFile"));
}

// Notes the fonts the footer selects.
class FontLogScreen : public WORLDSCREEN {
public:
    // Notes the font and then really selects it, so the footer is drawn with the same font that
    // the test checks.
    bool SetFont(const FontRecord& font) override
    {
        fonts.push_back(font);
        return WORLDSCREEN::SetFont(font);
    }
    std::vector<FontRecord> fonts;
};

// Minus one means that nothing was found, which the caller tests through the top edge.
struct InkBox {
    std::int32_t left = -1;
    std::int32_t top = -1;
    std::int32_t bottom = -1;
};

InkBox FindInk(BitmapSurface& image)
{
    InkBox box;
    for (std::int32_t y = 0; y < image.GetHeight(); ++y) {
        for (std::int32_t x = 0; x < image.GetWidth(); ++x) {
            // Whatever is not pure white counts as ink, including the paler edge pixels of
            // smoothed text. Rows are scanned downwards, so the first hit fixes the top and the
            // latest one the bottom, while the left edge is the minimum over all rows.
            if (GetPixel(image.GetDC(), x, y) == RGB(255, 255, 255))
                continue;
            if (box.top < 0)
                box.top = y;
            box.bottom = y;
            if (box.left < 0 || x < box.left)
                box.left = x;
        }
    }
    return box;
}

TEST_F(SketchTest, TheFooterSitsAtTheBottomLeftAndIsNeverBelowNinePixels)
{
    struct Case {
        std::int32_t width;
        std::int32_t margin;
        bool smallest;
    };
    // The narrow image makes the scaled footer font smaller than nine pixels, so the minimum
    // applies; the wide one keeps the scaled height.
    for (const Case c : {Case{120, 1, true}, Case{960, 7, false}}) {
        SCOPED_TRACE(c.width);
        FontLogScreen* screen = nullptr;
        SketchParts parts;
        parts.makeScreen = [&screen] { return screen = new FontLogScreen; };
        auto sketch = MakeSketch(parts);
        WorldRect frame;
        screen->GetFrameRect(frame);
        // The image takes its height from the proportions of the frame. World y grows upwards, so
        // the frame's height is top minus bottom.
        BitmapSurface image(c.width, PageImageHeight(c.width, frame.right - frame.left, frame.top - frame.bottom),
            RGB(255, 255, 255));
        image.Clear();
        screen->SetSurface(&image);
        screen->ZoomToFrame();
        screen->AttachDC();
        FontRecord before;
        // Gives the renderer a recognisable font to return to. The list is cleared after it is
        // selected, so it then holds just the footer's two selections: its own font and the
        // restored one.
        before.height = -20;
        screen->SetFont(before);
        screen->fonts.clear();

        sketch->StampFooter(image);
        screen->DetachDC();

        ASSERT_EQ(screen->fonts.size(), 2u);
        // Font heights are negative, so a larger text has a lower number. The footer is 2.5
        // percent of the frame's height in pixels: a frame 400 pixels high would give -10, and one
        // of 200 pixels would give -5, which the minimum turns into -9.
        const std::int32_t scaled = -RoundToInt(0.025 * (frame.top - frame.bottom) / screen->BaseZoom());
        if (c.smallest) {
            EXPECT_GT(scaled, -9);
            EXPECT_EQ(screen->fonts[0].height, -9);
        } else {
            EXPECT_LT(scaled, -9);
            EXPECT_EQ(screen->fonts[0].height, scaled);
        }
        EXPECT_EQ(screen->fonts[1].height, -20) << "the renderer's font is selected again";
        const InkBox ink = FindInk(image);
        ASSERT_GE(ink.top, 0) << "the footer was drawn";
        EXPECT_GE(ink.left, c.margin);
        EXPECT_LE(ink.left, c.margin + 2);
        // Adding the negative font height moves upwards. With a height of -9, ink may start no
        // more than 18 rows above the image's end, and its last row must lie within the bottom
        // ten.
        EXPECT_GE(ink.top, image.GetHeight() + 2 * screen->fonts[0].height);
        EXPECT_GE(ink.bottom, image.GetHeight() - 1 + screen->fonts[0].height) << "on the bottom edge";
        // The image is a later local than the sketch and is destroyed first, so the renderer must
        // let go of it before this pass of the loop ends.
        screen->SetSurface(nullptr);
    }
}

} // namespace
