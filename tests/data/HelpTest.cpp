/*
 * Checks how help is started: the help file's path comes from the registry, is joined with an
 * anchor into a command line and is passed to the viewer program. A LaunchRecorder collects the
 * launches, so the tests can compare program and command line. The backward character search is
 * tested on its own with literal rows.
 */
#include "data/Help.h"
#include "data/ProgramLocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/registry.h"
#include "tests/support/LaunchRecorder.h"
#include "tests/support/TempDevice.h"

namespace {

void SetHelpFile(const std::u16string& text, DWORD type = REG_SZ)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              0);
    // The size is in bytes and includes the closing zero, two bytes for each unit.
    ASSERT_EQ(RegSetValueExW(key, u"HelpFile", 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))),
              0);
    RegCloseKey(key);
}

} // namespace

TEST(FindLastOf, SearchesBackwardFromThePosition)
{
    const std::uint32_t end = static_cast<std::uint32_t>(-1);
    // The count says how many characters of the set are used: in "a.b.c" the set "c." gives 4, and
    // with a count of 0 nothing matches. The search includes the starting position, so from 3 it
    // finds the dot at 3 and from 2 the one at 1. A position past the end starts at the last
    // character, and -1 means not found.
    struct Case {
        std::u16string text;
        const char16_t* set;
        std::uint32_t position;
        std::int32_t count;
        std::int32_t expected;
    } cases[] = {
        {u"a.b.c", u".", end, 1, 3},
        {u"a.b.c", u".", 2, 1, 1},
        {u"a.b.c", u".", 3, 1, 3},
        {u"a.b.c", u".", 0, 1, -1},
        {u"a.b.c", u".", 5, 1, 3},
        {u"", u".", end, 1, -1},
        {u"a.b.c", u".", end, 0, -1},
        {u"a.b.c", u"c.", end, 1, 4},
        {u"a.b.c", u"c.", end, 2, 4},
        {u"a.b.c", u"c.", 3, 2, 3},
        {u"\\dir\\f.x", u"\\/", end, 2, 4},
        {u".", u".", end, 1, 0},
        {u"abc", u"xyz", end, 3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindLastOf(c.text, c.set, c.position, c.count), c.expected)
            << std::string(c.text.begin(), c.text.end()) << " from " << c.position << " count " << c.count;
}

TEST(ShowHelp, CommandLineNamesTheFileAndTheAnchor)
{
    // An empty anchor is replaced by the main contents, while a given one brings its own "#". An
    // empty file name still gives a command line here; the check for a missing value belongs to
    // ShowHelp.
    struct Case {
        std::u16string helpFile;
        std::u16string anchor;
        std::u16string expected;
    } cases[] = {
        {u"\\Windows\\Example.htm", u"", u"file:\\Windows\\Example.htm#Main_Contents"},
        {u"\\Windows\\Example.htm", u"#DisplaySettings", u"file:\\Windows\\Example.htm#DisplaySettings"},
        {u"", u"", u"file:#Main_Contents"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpCommandLine(c.helpFile, c.anchor), c.expected);
}

TEST(ShowHelp, StartsTheViewerOnTheInstalledHelpFile)
{
    TempDevice device;
    LaunchRecorder recorder;
    SetHelpFile(u"\\Windows\\Velumar.htm");
    ShowHelp(u"#DisplaySettings");
    ShowHelp(u"");
    ASSERT_EQ(recorder.Launches().size(), 2u);
    EXPECT_EQ(recorder.Launches()[0].program, u"\\Windows\\peghelp.exe");
    EXPECT_EQ(recorder.Launches()[0].commandLine, u"file:\\Windows\\Velumar.htm#DisplaySettings");
    EXPECT_EQ(recorder.Launches()[1].commandLine, u"file:\\Windows\\Velumar.htm#Main_Contents");

    // Whatever the value's type, its text counts up to its first zero.
    SetHelpFile(std::u16string(u"\\a.htm\0junk", 11), REG_BINARY);
    ShowHelp(u"");
    ASSERT_EQ(recorder.Launches().size(), 3u);
    EXPECT_EQ(recorder.Launches()[2].commandLine, u"file:\\a.htm#Main_Contents");
}

TEST(ShowHelp, DoesNothingWithoutTheHelpFileValue)
{
    TempDevice device;
    LaunchRecorder recorder;
    // The first call finds no key at all, the second one, after the key is made, finds the key
    // without its value. Neither may start the viewer.
    ShowHelp(u"");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Velumar", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              0);
    RegCloseKey(key);
    ShowHelp(u"#DisplaySettings");
    EXPECT_TRUE(recorder.Launches().empty());
}
