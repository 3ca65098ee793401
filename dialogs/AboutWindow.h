// The About dialog: program version, the build date the version implies,
// and the system's version.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/process.h"
#include "windowframework/DefaultWindowClass.h"

class AboutWindow : public DefaultWindowClass {
public:
    static constexpr WORD Template = 104;
    static constexpr int MakerLine = 1178;
    static constexpr int VersionText = 1071;
    static constexpr int BuildDateText = 1073;
    static constexpr int SystemText = 1180;

    AboutWindow();
    ~AboutWindow() override;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;

    // 1 January 2006 plus the version's third dot-separated number of days,
    // as month/day/year.
    static std::u16string BuildDate(const std::u16string& versionText);
    // The system's name and major.minor; "Unknown version." without one.
    static std::u16string SystemVersionText(const OSVERSIONINFOW* version);
    // The maker line's font height for the screen's vertical resolution.
    static LONG TitleFontHeight(int pixelsPerInch);

private:
    void Initialise(HWND hwnd);
    void DeleteFonts();

    std::u16string versionText;
    std::vector<HFONT> fonts;
};
