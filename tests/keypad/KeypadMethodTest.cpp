// The keypad as an input method, loaded by the input-panel host through COM
// from its registered library, typing into a focus window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "keypadcore/KeypadSelection.h"
#include "platform/com.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/sip.h"
#include "platform/window.h"
#include "tests/keypad/KeypadHostFixture.h"

namespace {

// Points relative to the keypad's top left corner, which TapKeypad adds to the window's screen
// position. They must fall on the "7" and "F" keys.
constexpr int SevenX = 10, SevenY = 10;
constexpr int FX = 225, FY = 70;

// The default comparison lets a whole message sequence be checked as one vector, order included.
struct Received {
    UINT message;
    WPARAM code;
    bool operator==(const Received&) const = default;
};

// GoogleTest finds this by argument lookup and uses it to print a sequence that does not match.
// The stream is set back to decimal for the code.
void PrintTo(const Received& r, std::ostream* out) { *out << "msg 0x" << std::hex << r.message << " " << std::dec << r.code; }

// The window procedure is a plain function without access to the test object, so the log is
// static. It outlives a test and has to be cleared by the next one.
std::vector<Received>& Log()
{
    static std::vector<Received> log;
    return log;
}

// Records the key messages and still passes them on, so the window otherwise behaves as by
// default.
LRESULT SketchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR)
        Log().push_back({message, wParam});
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class KeypadMethod : public KeypadHostTest {
protected:
    KeypadMethod() : KeypadHostTest(u"KeypadTestSketch", &SketchProc) {}

    // The base class must run first because it registers the library and creates the focus window.
    // Entries left by an earlier test are dropped afterwards.
    void SetUp() override
    {
        KeypadHostTest::SetUp();
        Log().clear();
    }

    // Messages caused by selecting and showing the panel are handled and then discarded, so a test
    // sees only what its own taps cause. A failed assertion here ends this helper, not the test
    // that called it.
    void SelectKeypad()
    {
        ASSERT_TRUE(SipSetCurrentIM(&CLSID_Panel));
        ASSERT_TRUE(SipShowIM(SIPF_ON));
        Pump();
        Log().clear();
    }

    // Passes a command to the keypad through the host: 1 latches the F key, 2 and 0 release it.
    // The current settings are read first so that only the data block differs when they are set
    // again, and cbSize must be filled in before that read. The block is a local variable, so its
    // pointer must not be used after the call.
    static void SendLatch(std::int32_t command)
    {
        KeypadImData data{0, command};
        SIPINFO info{};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(SipGetInfo(&info));
        info.dwImDataSize = sizeof(data);
        info.pvImData = &data;
        ASSERT_TRUE(SipSetInfo(&info));
    }

};

TEST_F(KeypadMethod, RegistersAsAnInputMethod)
{
    HKEY key = nullptr;
    const std::u16string classKey = u"CLSID\\" + GuidToText(CLSID_Panel);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, (classKey + u"\\IsSIPInputMethod").c_str(), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char16_t text[8]{};
    DWORD size = sizeof(text);
    // A null value name reads the key's default value, and the size is given in bytes, not
    // characters.
    EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(text), u"1");
    RegCloseKey(key);

    ASSERT_EQ(UnregisterServerLibrary(KeypadLibrary().c_str()), S_OK);
    // Once unregistered, the class can no longer be selected, and the current method stays the
    // null one.
    EXPECT_FALSE(SipSetCurrentIM(&CLSID_Panel));
    CLSID current{};
    ASSERT_TRUE(SipGetCurrentIM(&current));
    EXPECT_EQ(current, IID_NULL);
}

TEST_F(KeypadMethod, ALibraryInAFolderOfAnyNameRegistersItsOwnPath)
{
    // The curly apostrophe lies outside Latin-1, so a path reduced to one byte per character would
    // not compare equal below.
    const std::filesystem::path folder = device.Host("Méthodes d’entrée");
    std::filesystem::create_directories(folder);
    const std::filesystem::path copy = folder / std::filesystem::path(KEYPAD_LIBRARY).filename();
    std::filesystem::copy_file(KEYPAD_LIBRARY, copy);
    const std::u16string library = copy.u16string();
    // SetUp has already registered the library at its build location. Registering the copy
    // replaces that path for the same class.
    ASSERT_EQ(RegisterServerLibrary(library.c_str()), S_OK);

    const std::u16string classKey = u"CLSID\\" + GuidToText(CLSID_Panel);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, (classKey + u"\\InprocServer32").c_str(), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char16_t text[1024]{};
    // One character is held back so that the zeroed buffer still ends in a zero if the stored text
    // has none.
    DWORD size = sizeof(text) - sizeof(char16_t);
    EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(std::u16string(text), library);
    IClassFactory* factory = nullptr;
    // Getting the class factory loads the library through the path just read. The factory is then
    // released so that it does not keep the library loaded in TearDown.
    ASSERT_EQ(CoGetClassObject(CLSID_Panel, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    factory->Release();
}

TEST_F(KeypadMethod, ATapTypesIntoTheFocusWindowWithoutTakingTheFocus)
{
    SelectKeypad();
    CLSID current{};
    ASSERT_TRUE(SipGetCurrentIM(&current));
    EXPECT_EQ(current, CLSID_Panel);

    TapKeypad(SevenX, SevenY);
    // The character message comes from TranslateMessage in Pump, between key down and key up. For
    // digits the key code and the character have the same value.
    const std::vector<Received> seven{{WM_KEYDOWN, '7'}, {WM_CHAR, '7'}, {WM_KEYUP, '7'}};
    EXPECT_EQ(Log(), seven);
    EXPECT_EQ(GetFocus(), sketch);
}

TEST_F(KeypadMethod, TheDataBlockLatchesTheFKey)
{
    SelectKeypad();
    // The F key is a toggle: the first tap presses it and sends no key up, the second releases it.
    TapKeypad(FX, FY);
    const std::vector<Received> down{{WM_KEYDOWN, 'F'}, {WM_CHAR, 'F'}};
    EXPECT_EQ(Log(), down);
    // A negative key state means that the key is down.
    EXPECT_LT(GetKeyState('F'), 0);
    TapKeypad(FX, FY);
    EXPECT_GE(GetKeyState('F'), 0);
    Log().clear();

    // Latched by the program: nothing is sent, and the next tap releases.
    SendLatch(1);
    Pump();
    EXPECT_TRUE(Log().empty());
    // The keypad already takes the key as held, so this tap sends only the key up.
    TapKeypad(FX, FY);
    const std::vector<Received> up{{WM_KEYUP, 'F'}};
    EXPECT_EQ(Log(), up);
    Log().clear();

    // After either release command a tap presses the key anew, which shows that the latch was off.
    // The second tap leaves the key up for the next round.
    for (std::int32_t release : {2, 0}) {
        SendLatch(1);
        SendLatch(release);
        TapKeypad(FX, FY);
        EXPECT_EQ(Log(), down) << "released by " << release;
        TapKeypad(FX, FY);
        Log().clear();
    }
}

TEST_F(KeypadMethod, TheMethodInterfaceAnswersAsTheHostExpects)
{
    IInputMethod* method = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_Panel, nullptr, CLSCTX_INPROC_SERVER, IID_IInputMethod,
                               reinterpret_cast<void**>(&method)),
              S_OK);
    // A failed selection must leave the method unselected, or the valid one below would be refused
    // as a second selection.
    EXPECT_EQ(method->Select(nullptr), E_FAIL);
    // The host window borrows the class that the fixture registered. It is a separate window that
    // stands in for the panel, so the focus window is not involved.
    HWND host = CreateWindowExW(WS_EX_NOACTIVATE, u"KeypadTestSketch", u"Panel", WS_POPUP, 0, 214, 240, 80, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_EQ(method->Select(host), S_OK);
    EXPECT_EQ(method->Select(host), E_FAIL);

    IMINFO info{};
    // The two fields are preset to tell them apart: GetInfo must keep the caller's flags but clear
    // the rectangle.
    info.fdwFlags = SIPF_DISABLECOMPLETION;
    info.rcSipRect = {1, 2, 3, 4};
    EXPECT_EQ(method->GetInfo(&info), S_OK);
    EXPECT_EQ(info.cbSize, sizeof(IMINFO));
    EXPECT_EQ(info.fdwFlags, SIPF_DISABLECOMPLETION);
    // The combined value is zero only if all four sides are.
    EXPECT_EQ(info.rcSipRect.left | info.rcSipRect.top | info.rcSipRect.right | info.rcSipRect.bottom, 0);
    EXPECT_EQ(method->GetInfo(nullptr), S_OK);
    // The button images, narrow and wide, one each.
    const std::pair<HIMAGELIST, SIZE> images[] = {{info.hImageNarrow, {16, 16}}, {info.hImageWide, {32, 16}}};
    for (const auto& [list, size] : images) {
        int cx = 0, cy = 0;
        ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
        EXPECT_EQ(cx, size.cx);
        EXPECT_EQ(cy, size.cy);
        EXPECT_EQ(ImageList_GetImageCount(list), 1);
        EXPECT_EQ(info.iNarrow | info.iWide, 0);
    }

    std::int32_t shortBlock = 1;
    // A block of four bytes is turned down, and so is reading the block back; only setting a
    // complete block succeeds.
    EXPECT_EQ(method->SetImData(4, &shortBlock), E_NOTIMPL);
    KeypadImData block{0, 1};
    EXPECT_EQ(method->GetImData(sizeof(block), &block), E_NOTIMPL);
    EXPECT_EQ(method->SetImData(sizeof(block), &block), S_OK);

    EXPECT_EQ(method->Deselect(), S_OK);
    EXPECT_EQ(GetDlgItem(host, PanelWindowClass::ControlId), nullptr);
    // The handles were copied from the info before deselecting. They must no longer name image
    // lists now.
    for (const auto& [list, size] : images)
        EXPECT_FALSE(ImageList_GetIconSize(list, nullptr, nullptr)) << "the panel's lists go with it";
    // Selectable again once deselected.
    EXPECT_EQ(method->Select(host), S_OK);
    EXPECT_EQ(method->Deselect(), S_OK);
    // Selecting and deselecting have to alternate, so a second deselection fails.
    EXPECT_EQ(method->Deselect(), E_FAIL);
    method->Release();
    DestroyWindow(host);
}

TEST_F(KeypadMethod, DeselectingReleasesThePanelAndItsKeys)
{
    SelectKeypad();
    // The handle is fetched now because the host gives none once the method is deselected, and the
    // test must ask whether this very window is gone.
    HWND panel = SipPanelWindow();
    ASSERT_NE(panel, nullptr);
    // Leaves the F key held, so the panel is taken down in the middle of a latch.
    TapKeypad(FX, FY);
    ASSERT_TRUE(SipSetCurrentIM(&IID_NULL));
    EXPECT_EQ(SipPanelWindow(), nullptr);
    EXPECT_FALSE(IsWindow(panel));
    // Starts as the panel's class so that the null class below can only come from the call.
    CLSID current = CLSID_Panel;
    ASSERT_TRUE(SipGetCurrentIM(&current));
    EXPECT_EQ(current, IID_NULL);
    // Nothing holds the library any more.
    CoFreeUnusedLibraries();
    Log().clear();
    // The keypad must work again after the library was let go, with exactly key down, character
    // and key up for one tap.
    SelectKeypad();
    TapKeypad(SevenX, SevenY);
    EXPECT_EQ(Log().size(), 3u);
}

// The host's options request runs the keypad's options dialog; the layout
// chosen there shows on the keypad at its next look.
TEST_F(KeypadMethod, TheOptionsRequestRunsTheOptionsDialog)
{
    SelectKeypad();
    HWND keypad = GetDlgItem(SipPanelWindow(), PanelWindowClass::ControlId);
    std::u16string caption;
    // The script has to be in place before the request, because the dialog is modal and the
    // request returns only when it closes. The script drives the dialog from inside and ends it
    // with IDOK.
    SetModalScript([&](HWND dialog) {
        WCHAR text[64] = {};
        GetWindowTextW(dialog, text, 64);
        caption = text;
        HWND combo = GetDlgItem(dialog, 201);
        // Searching from -1 covers the whole list from its first entry.
        const auto index =
            SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"Blue Layout"));
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // Setting the selection by message does not notify the dialog, so the notification a
        // user's choice would cause is sent by hand.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(201, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(SipUserOptions(sketch));
    // The script refers to this test's local variables and must not remain set after the test
    // ends.
    SetModalScript({});
    EXPECT_EQ(caption, u"Velumar Keypad: Options");
    // Sends the timer message directly instead of waiting for it, and Pump then lets the keypad
    // repaint before it is captured.
    SendMessageW(keypad, WM_TIMER, PanelWindowClass::OptionsTimer, 0);
    Pump();
    HBITMAP shown = CaptureWindow(keypad);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, shown);
    // Inside the "7" key's frame: the blue layout's face.
    const COLORREF face = GetPixel(dc, 3, 3);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one is put
    // back first.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(shown);
    EXPECT_EQ(face, GeneratedKeyBitmaps::FaceColor(u"Blue Layout", false));
}

} // namespace
