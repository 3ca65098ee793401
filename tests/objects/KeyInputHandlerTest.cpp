/*
 * Tests typed distance entries: a number, optionally followed by a direction key and a second
 * number. HandleKey builds the entry or refuses the character, GetEntry parses it, and
 * BuildDisplayText or AppendToPrompt adds it to the prompt, which Clear leaves alone.
 * BuildPromptText puts the prompt and the entry in progress together. An entry must be added to
 * the prompt before it is cleared, or its text is lost.
 */
#include "objects/KeyInputHandler.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/objects/TextFixture.h"

namespace {

// Types each character; '<' stands for Backspace. The characters that the
// handler refused are returned.
std::u16string Type(KEYINPUTHANDLER& handler, std::u16string_view keys)
{
    std::u16string refused;
    for (const char16_t key : keys) {
        if (key == u'<')
            handler.Backspace();
        else if (!handler.HandleKey(key))
            refused.push_back(key);
    }
    return refused;
}

// Returns the prompt followed by the entry, so it shows the entry alone just as long as the prompt
// is empty.
std::u16string EntryText(KEYINPUTHANDLER& handler)
{
    MULTIFONT_UNICODE2D out;
    handler.BuildPromptText(out);
    return out.text;
}

// Differs from the entry font by its face name, so the prompt has to list it as a second font.
FontRecord MarkFont()
{
    FontRecord font;
    font.SetFaceName(u"VornCE");
    return font;
}

} // namespace

TEST(KeyInputHandler, TypedEntriesParse)
{
    // Each row gives the keys, those refused, the text shown and the parsed entry. For "12L9R0"
    // the R is refused because a direction is already set, and the 0 still joins the 9 to make 90.
    // For "12.5.3" all is shown, but parsing stops at the second point and gives 12.5.
    struct Case {
        const char16_t* keys;
        const char16_t* refused;
        const char16_t* shown;
        double first;
        char16_t key;
        double second;
    } cases[] = {
        // Lengths in feet, as whole numbers and with decimals.
        {u"12", u"", u"12", 12, 0, 0},
        {u"12.5", u"", u"12.5", 12.5, 0, 0},
        {u".75", u"", u"0.75", 0.75, 0, 0},
        {u"1.5.", u"", u"1.5.", 1.5, 0, 0},
        {u"12.5.3", u"", u"12.5.3", 12.5, 0, 0},
        // Metric lengths are typed the same way.
        {u"3.048", u"", u"3.048", 3.048, 0, 0},
        // Turns: a length, left or right, and the angle.
        {u"12L90", u"", u"12 Left 90", 12, u'L', 90},
        {u"8r45.5", u"", u"8 Right 45.5", 8, u'r', 45.5},
        {u"20R", u"", u"20 Right ", 20, u'R', 0},
        {u"10L.5", u"", u"10 Left 0.5", 10, u'L', 0.5},
        // Other direction keys stay as typed.
        {u"6x2", u"", u"6 x 2", 6, u'x', 2},
        {u"6X2", u"", u"6 X 2", 6, u'X', 2},
        {u"6*3", u"", u"6 * 3", 6, u'*', 3},
        {u"6@30", u"", u"6 @ 30", 6, u'@', 30},
        // Refused: a direction key first, a second one, signs and letters.
        {u"l12", u"l", u"12", 12, 0, 0},
        {u"12L9R0", u"R", u"12 Left 90", 12, u'L', 90},
        {u"-5", u"-", u"5", 5, 0, 0},
        {u"5 ft", u" ft", u"5", 5, 0, 0},
        {u"", u"", u"", 0, 0, 0},
        // Backspace takes back characters and the direction key.
        {u"12L<", u"", u"12", 12, 0, 0},
        {u"12L<<", u"", u"1", 1, 0, 0},
        {u"12L90<", u"", u"12 Left 9", 12, u'L', 9},
        {u"12L9<<<<<<", u"", u"", 0, 0, 0},
        {u"12L<R45", u"", u"12 Right 45", 12, u'R', 45},
    };
    for (const Case& c : cases) {
        KEYINPUTHANDLER handler;
        const std::u16string keys = c.keys;
        EXPECT_EQ(Type(handler, keys), c.refused) << std::string(keys.begin(), keys.end());
        EXPECT_EQ(EntryText(handler), c.shown) << std::string(keys.begin(), keys.end());
        const DistanceEntry entry = handler.GetEntry();
        EXPECT_EQ(entry.first, c.first) << std::string(keys.begin(), keys.end());
        EXPECT_EQ(entry.key, c.key) << std::string(keys.begin(), keys.end());
        EXPECT_EQ(entry.second, c.second) << std::string(keys.begin(), keys.end());
    }
}

TEST(KeyInputHandler, ClearEmptiesTheEntryButKeepsThePrompt)
{
    KEYINPUTHANDLER handler;
    Type(handler, u"12L90");
    handler.BuildDisplayText();
    handler.Clear();
    EXPECT_EQ(handler.GetEntry().key, 0);
    // In the prompt the entry has no space before the second number, unlike the entry in progress,
    // which reads "12 Left 90". New digits follow directly, hence "9078" below.
    EXPECT_EQ(EntryText(handler), u"12 Left90");
    EXPECT_TRUE(handler.HandleKey(u'7'));
    EXPECT_TRUE(handler.HandleKey(u'8'));
    EXPECT_EQ(EntryText(handler), u"12 Left9078");
    handler.ClearPrompt();
    EXPECT_EQ(EntryText(handler), u"78");
}

TEST(KeyInputHandler, PromptGrowsWithAppliedEntriesInTheirFonts)
{
    TextWorld world;
    KEYINPUTHANDLER handler;
    handler.Attach(&world.component, &world.members);
    const FontRecord entryFont = *handler.GetFont();
    const FontRecord mark = MarkFont();

    Type(handler, u"8R45");
    handler.BuildDisplayText();
    handler.Clear();
    Type(handler, u"12.5");
    // The entry goes in with the entry font and the mark after it in its own font. This must come
    // before Clear, which would leave nothing to add.
    handler.AppendToPrompt(u'a', &mark);
    handler.Clear();
    // Nothing is added for an empty entry.
    handler.AppendToPrompt(u'b', &mark);
    handler.BuildDisplayText();

    const MULTIFONT_UNICODE2D& prompt = handler.GetPrompt();
    EXPECT_EQ(prompt.text, u"8 Right4512.5a");
    // Maps start positions to font indices. "8 Right45" has 9 characters and "12.5" has 4, so runs
    // start at 0, 9 and 13. Neighbouring runs in the same font are not merged.
    EXPECT_EQ(prompt.runs, (MULTIFONT_UNICODE2D::RunMap{{0, 0}, {9, 0}, {13, 1}}));
    ASSERT_EQ(prompt.fonts.size(), 2u);
    EXPECT_EQ(prompt.fonts[0], entryFont);
    EXPECT_EQ(prompt.fonts[1], mark);

    // With no entry in progress the prompt line shows an exact copy.
    MULTIFONT_UNICODE2D out;
    // The old text must be gone afterwards, which shows that the call replaces its output instead
    // of adding to it.
    out.AppendText(&mark, u"stale");
    handler.BuildPromptText(out);
    EXPECT_TRUE(out.Equals(prompt));

    // The entry in progress follows in the entry font.
    Type(handler, u"3L9");
    handler.BuildPromptText(out);
    EXPECT_EQ(out.text, u"8 Right4512.5a3 Left 9");
    // The prompt is 14 characters long, so the entry starts at position 14, in font 0 again.
    EXPECT_EQ(out.runs.rbegin()->first, 14);
    EXPECT_EQ(out.runs.rbegin()->second, 0);
    EXPECT_EQ(handler.GetTextObject()->GetText(), u"3 Left 9");
}

TEST(KeyInputHandler, AttachTakesThePromptHeightAndStaysHidden)
{
    TextWorld world;
    KEYINPUTHANDLER handler;
    handler.Attach(&world.component, &world.members);
    // The height comes from the ui's text size, so typed text matches the prompt line.
    EXPECT_EQ(handler.GetFont()->height, world.ui.GetTextSize());
    EXPECT_EQ(std::u16string(handler.GetFont()->faceName), u"Tahoma");
    EXPECT_EQ(handler.GetPage(), HiddenPage);
    EXPECT_EQ(handler.GetTypeCode(), ObjectType::KeyInput);
    EXPECT_TRUE(handler.GetHandles().Count() == 0);
    // Unlike a shape, the handler is not put into the drawing list on attaching, and it has no
    // handles to select it by.
    EXPECT_TRUE(world.ui.Drawables().empty());
}
