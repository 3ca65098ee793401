/*
 * Runs a modal box that reports the program's version, a build date worked out from that version,
 * and the operating system's version. HandleMessage passes the opening message to Initialise,
 * which fills the texts and makes the title font, and closes the box on OK or Cancel. The text
 * builders and the font height are static and touch no window, so they can be called without a
 * dialog. Font handles stay with the object until DeleteFonts, which runs at closing and again
 * from the destructor.
 */
#include "dialogs/AboutWindow.h"

#include <cstdint>
#include <limits>

#include "data/Help.h"
#include "data/ProgramLocation.h"
#include "dialogs/PocketDialog.h"
#include "platform/dialog.h"
#include "platform/strings.h"
#include "platform/time.h"

namespace {

// A FILETIME counts steps of 100 nanoseconds: 24 * 60 * 60 seconds times 10,000,000.
constexpr std::uint64_t FileTimeUnitsPerDay = 864000000000ULL;

// The third dot-separated component as a decimal number; 0 when there is
// none or it does not start with a digit. Saturates rather than wrapping.
std::uint64_t BuildDays(const std::u16string& versionText)
{
    std::size_t start = 0;
    for (int dots = 0; dots < 2; ++dots) {
        const std::size_t dot = versionText.find(u'.', start);
        if (dot == std::u16string::npos)
            return 0;
        start = dot + 1;
    }
    std::uint64_t days = 0;
    for (std::size_t i = start; i < versionText.size() && versionText[i] >= u'0' && versionText[i] <= u'9'; ++i) {
        days = days * 10 + static_cast<std::uint64_t>(versionText[i] - u'0');
        // Checked after every digit, so days is below 2^32 before each multiplication and cannot
        // wrap. The huge value returned instead fails BuildDate's range test, which gives an empty
        // date.
        if (days > std::numeric_limits<std::uint32_t>::max())
            return std::numeric_limits<std::uint64_t>::max();
    }
    return days;
}

} // namespace

AboutWindow::AboutWindow() : DefaultWindowClass(u"About Velumar", ByCaption) {}

AboutWindow::~AboutWindow()
{
    DeleteFonts();
}

std::int32_t AboutWindow::Open(HWND parent)
{
    return RunDialogResource(Template, parent);
}

std::u16string AboutWindow::BuildDate(const std::u16string& versionText)
{
    const SYSTEMTIME epoch{.wYear = 2006, .wMonth = 1, .wDayOfWeek = 0, .wDay = 1,
                           .wHour = 0, .wMinute = 0, .wSecond = 0, .wMilliseconds = 0};
    FILETIME start{};
    if (!SystemTimeToFileTime(&epoch, &start))
        return u"";
    const std::uint64_t base = (std::uint64_t{start.dwHighDateTime} << 32) | start.dwLowDateTime;
    const std::uint64_t days = BuildDays(versionText);
    // A number too large for the file time shows no date rather than a
    // wrapped one.
    if (days > (std::numeric_limits<std::uint64_t>::max() - base) / FileTimeUnitsPerDay)
        return u"";
    // For "1.0.31" this adds 31 days to 1 January 2006, which shows as 2/1/2006.
    const std::uint64_t when = base + days * FileTimeUnitsPerDay;
    const FILETIME built{.dwLowDateTime = static_cast<DWORD>(when), .dwHighDateTime = static_cast<DWORD>(when >> 32)};
    SYSTEMTIME date{};
    if (!FileTimeToSystemTime(&built, &date))
        return u"";
    return FormatText(u"%d/%d/%d", date.wMonth, date.wDay, date.wYear);
}

std::u16string AboutWindow::SystemVersionText(const OSVERSIONINFOW* version)
{
    if (!version)
        return u"Unknown version.";
    const DWORD major = version->dwMajorVersion;
    const DWORD minor = version->dwMinorVersion;
    const char16_t* prefix = u"Windows CE ";
    if (major == 3)
        prefix = u"Windows Mobile 2000/2002 ";
    else if (major == 4 && minor == 20)
        prefix = u"Windows Mobile 2003 ";
    else if (major == 4 && minor == 21)
        prefix = u"Windows Mobile 2003 Second Edition ";
    // 4.21 gives "Windows Mobile 2003 Second Edition 4.21", while a pair not listed above, such as
    // 5.2, gives "Windows CE 5.2".
    return prefix + FormatText(u"%u.%u", major, minor);
}

LONG AboutWindow::TitleFontHeight(int pixelsPerInch)
{
    // A negative lfHeight asks for a character height rather than a cell height. Only exactly 192
    // pixels per inch doubles it; every other resolution gets -15.
    return pixelsPerInch == 192 ? -30 : -15;
}

LRESULT AboutWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(hwnd);
        return TRUE;
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL)
            return FALSE;
        EndDialog(hwnd, LOWORD(wParam));
        DeleteFonts();
        return TRUE;
    default:
        return FALSE;
    }
}

void AboutWindow::Initialise(HWND hwnd)
{
    StartPocketDialog(hwnd, SHIDIF_DONEBUTTON | FullScreenPanelDown);
    HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONTW title{};
    title.lfHeight = TitleFontHeight(pixelsPerInch);
    title.lfWeight = 800;
    lstrcpyW(title.lfFaceName, u"Tahoma");
    // If the font cannot be made, the line keeps the font it has and nothing is recorded for
    // deletion.
    if (HFONT font = CreateFontIndirectW(&title)) {
        fonts.push_back(font);
        SendDlgItemMessageW(hwnd, MakerLine, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }

    versionText = ProgramFileVersion();
    SetDlgItemTextW(hwnd, VersionText, versionText.c_str());
    SetDlgItemTextW(hwnd, BuildDateText, BuildDate(versionText).c_str());

    OSVERSIONINFOW system{};
    // GetVersionExW needs the structure's size filled in beforehand; when the call fails, the null
    // passed below selects the "Unknown version." text.
    system.dwOSVersionInfoSize = sizeof system;
    SetDlgItemTextW(hwnd, SystemText, SystemVersionText(GetVersionExW(&system) ? &system : nullptr).c_str());
}

void AboutWindow::DeleteFonts()
{
    for (HFONT font : fonts)
        DeleteObject(font);
    // Emptying the list makes a second call harmless: the destructor after a normal close finds no
    // handles to delete again.
    fonts.clear();
}
