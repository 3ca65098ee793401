// The help page the installation ships, against the program: every place
// the area-definition sheet opens it at is in it, its own links lead
// somewhere in it, and every menu command it names is on the main menu.
#include "tests/dialogs/AreaSheetFixture.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "data/ProgramRegistry.h"
#include "platform/menu.h"
#include "platform/registry.h"
#include "tests/support/LaunchRecorder.h"

namespace {

std::string ShippedPage()
{
    std::ifstream in(SHIPPED_HELP_PAGE, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every first group of the pattern in the text, white space folded.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern)
{
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back(std::regex_replace((*it)[1].str(), std::regex("\\s+"), " "));
    return found;
}

std::set<std::string> Ids(const std::string& page)
{
    const std::vector<std::string> ids = Matches(page, std::regex("id=\"([^\"]+)\""));
    return {ids.begin(), ids.end()};
}

std::string Narrow(std::u16string_view text)
{
    return std::string(text.begin(), text.end());
}

void SetHelpFile()
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, ProgramRegistryKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              0);
    const std::u16string file = u"\\Program Files\\Velumar\\Velumar Help.htm";
    ASSERT_EQ(RegSetValueExW(key, u"HelpFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                             static_cast<DWORD>((file.size() + 1) * sizeof(char16_t))),
              0);
    RegCloseKey(key);
}

// The item of the menu whose text is the name, by position; -1 for none.
int ItemNamed(HMENU menu, const std::string& name)
{
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        WCHAR text[64]{};
        GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
        if (Narrow(text) == name)
            return position;
    }
    return -1;
}

// "View &gt; Zoom &gt; In" as a path through the menu's popups.
bool OnMenu(HMENU menu, const std::string& path)
{
    std::istringstream steps(std::regex_replace(path, std::regex("\\s*&gt;\\s*"), "\n"));
    std::string step;
    bool first = true;
    while (std::getline(steps, step)) {
        if (!first && !menu)
            return false;
        const int position = ItemNamed(menu, step);
        if (position < 0)
            return false;
        menu = GetSubMenu(menu, position);
        first = false;
    }
    return !first;
}

} // namespace

// Both ways a page is asked for help (the help message and the sheet's help
// notification), on every page of the sheet.
TEST_F(AreaSheetTest, EveryPlaceTheSheetOpensTheHelpAtIsInTheShippedPage)
{
    Settings().perDeviceAreaDisplay = 1;
    SetHelpFile();
    LaunchRecorder recorder;
    int tabs = 0;
    ModalSteps steps;
    steps.Then([&](HWND outer) {
        tabs = sheet::TabCount(outer);
        for (int tab = 0; tab < tabs; ++tab) {
            HWND page = sheet::Show(outer, tab);
            SendMessageW(page, WM_HELP, 0, 0);
            NMHDR help{outer, 0, static_cast<UINT>(PSN_HELP)};
            SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&help));
        }
        sheet::Cancel(outer);
    });
    DefineArea();

    EXPECT_EQ(tabs, 4);
    ASSERT_EQ(recorder.Launches().size(), static_cast<std::size_t>(2 * tabs)) << "every page answers both";
    const std::set<std::string> ids = Ids(ShippedPage());
    std::set<std::string> anchors;
    for (const Launch& launch : recorder.Launches()) {
        const std::string line = Narrow(launch.commandLine);
        const std::size_t hash = line.find('#');
        ASSERT_NE(hash, std::string::npos) << line;
        anchors.insert(line.substr(hash + 1));
    }
    EXPECT_TRUE(anchors.count("DisplaySettings")) << "the style pages have a place of their own";
    for (const std::string& anchor : anchors)
        EXPECT_TRUE(ids.count(anchor)) << "the page has no id \"" << anchor << "\"";
}

TEST(HelpPage, ItsLinksAndTheMenuCommandsItNamesExist)
{
    const std::string page = ShippedPage();
    ASSERT_FALSE(page.empty()) << SHIPPED_HELP_PAGE;
    const std::set<std::string> ids = Ids(page);
    for (const std::string& target : Matches(page, std::regex("href=\"#([^\"]+)\"")))
        EXPECT_TRUE(ids.count(target)) << "a link to #" << target << " leads nowhere";

    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(101));
    ASSERT_TRUE(IsMenu(menu));
    int paths = 0;
    for (const std::string& named : Matches(page, std::regex("<span class=\"ui\">([^<]*&gt;[^<]*)</span>"))) {
        ++paths;
        EXPECT_TRUE(OnMenu(menu, named)) << std::regex_replace(named, std::regex("&gt;"), ">") << " is not on the menu";
    }
    EXPECT_NE(paths, 0) << "the page names its commands by their menus";
    DestroyMenu(menu);
}
