/*
 * Checks text that carries several fonts, and the plain positioned texts beside it. The multi-font
 * text keeps one string, a list of fonts, and a map from the position where a run starts to an
 * index in that list. AppendText feeds all three, and the Pieces helper reads them back by cutting
 * the string at the run starts. The tests compare either the raw map or those pieces.
 */
#include "styles/Unicode2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

FontRecord Font(std::int32_t height, COLORREF colour)
{
    FontRecord font;
    font.height = height;
    font.SetFaceName(u"Tahoma");
    font.SetColour(colour);
    return font;
}

// The two fonts differ in colour alone, so a text that shared fonts by name and height only would
// merge them and fail the tests below.
const FontRecord A = Font(-12, RGB(0, 0, 0));
const FontRecord B = Font(-12, RGB(255, 0, 0));

using RunMap = std::map<std::int32_t, std::int32_t>;

// The runs cut out of the text, with their fonts, as the drawing layer
// reads them.
std::vector<std::u16string> Pieces(const MULTIFONT_UNICODE2D& text, std::vector<const FontRecord*>* fonts = nullptr)
{
    std::vector<std::u16string> pieces;
    // A run stores no length: it ends where the next one starts, and the last one ends with the
    // text. The map's ordering by position makes this work.
    for (auto run = text.runs.begin(); run != text.runs.end(); ++run) {
        const auto next = std::next(run);
        const std::size_t end = next == text.runs.end() ? text.text.size() : static_cast<std::size_t>(next->first);
        // Start and end are both held to the text's length, because substr throws when its start
        // lies beyond the end.
        const auto start = std::min(static_cast<std::size_t>(run->first), text.text.size());
        pieces.push_back(text.text.substr(start, std::min(end, text.text.size()) - start));
        // The pointers lead into the text's own font list, so they are good only while that text
        // lives and its fonts do not change.
        if (fonts)
            fonts->push_back(&text.fonts.at(static_cast<std::size_t>(run->second)));
    }
    return pieces;
}

} // namespace

TEST(MultiFontText, AppendTextSharesFontsAndStartsRunsAtUtf16Positions)
{
    MULTIFONT_UNICODE2D text;
    text.AppendText(&A, u"12");
    text.AppendText(&B, u"\u00e9\U0001F600"); // three UTF-16 units
    text.AppendText(&A, u"x");

    ASSERT_EQ(text.fonts.size(), 2u);
    EXPECT_EQ(text.fonts[0], A);
    EXPECT_EQ(text.fonts[1], B);
    // "12" takes positions 0 and 1. The accented letter takes one unit and the emoji a surrogate
    // pair, so positions 2 to 4 are theirs and "x" starts at 5. Its run names font 0 again instead
    // of adding a third font.
    EXPECT_EQ(text.runs, (RunMap{{0, 0}, {2, 1}, {5, 0}}));
    EXPECT_EQ(text.Length(), 6);

    std::vector<const FontRecord*> fonts;
    EXPECT_EQ(Pieces(text, &fonts), (std::vector<std::u16string>{u"12", u"\u00e9\U0001F600", u"x"}));
    EXPECT_EQ(*fonts[1], B);
}

TEST(MultiFontText, EmptyPieceKeepsItsStartForTheNextPiece)
{
    MULTIFONT_UNICODE2D text;
    text.AppendText(&A, u"");
    text.AppendText(&B, u"ab");
    // Both pieces start at position 0, and the entry made first stays. The second font is still
    // added to the list, but no run refers to it, so "ab" is read in the first font.
    EXPECT_EQ(text.runs, (RunMap{{0, 0}}));
    EXPECT_EQ(text.fonts.size(), 2u);
    std::vector<const FontRecord*> fonts;
    Pieces(text, &fonts);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(*fonts[0], A);
}

TEST(MultiFontText, PlainTextHasNoRunsAndAddedCharactersJoinTheirRun)
{
    MULTIFONT_UNICODE2D text;
    text.SetText(u"plain");
    EXPECT_TRUE(Pieces(text).empty());

    text.Clear();
    text.AppendText(&A, u"abc");
    text.AppendText(&B, u"def");
    // Characters added without AppendText belong to the run they fall in.
    text.Append(u"g");
    // The second run starts at 3 and is open at its end, so "g" at position 6 falls into it.
    EXPECT_EQ(Pieces(text), (std::vector<std::u16string>{u"abc", u"defg"}));
}

TEST(MultiFontText, ClearStartsAgainAtFontZero)
{
    MULTIFONT_UNICODE2D text;
    text.AppendText(&A, u"a");
    text.AppendText(&B, u"b");
    text.SetPosition(POINT{3, 4});
    text.Clear();
    EXPECT_EQ(text.Length(), 0);
    EXPECT_EQ(text.x, 0);
    EXPECT_TRUE(text.fonts.empty());
    EXPECT_TRUE(text.runs.empty());
    // With the font list emptied, the next font gets index 0 again, whichever font it is.
    text.AppendText(&B, u"c");
    EXPECT_EQ(text.runs, (RunMap{{0, 0}}));
    EXPECT_EQ(text.fonts[0], B);
}

TEST(MultiFontText, EqualityComparesRunsTextPositionAndFonts)
{
    auto build = [](POINT at, const FontRecord& second) {
        MULTIFONT_UNICODE2D text;
        text.SetPosition(at);
        text.AppendText(&A, u"12");
        text.AppendText(&second, u"a");
        return text;
    };
    const MULTIFONT_UNICODE2D base = build({1, 2}, B);
    EXPECT_TRUE(base.Equals(build({1, 2}, B)));
    EXPECT_TRUE(base.NotEquals(build({1, 3}, B)));
    // Here text, runs and position agree and only the second font's height differs, so the fonts
    // themselves must be compared, not just their indexes.
    EXPECT_TRUE(base.NotEquals(build({1, 2}, Font(-13, RGB(255, 0, 0)))));

    // The same characters at the same place, but with one run at 0 where the other text has runs
    // at 0 and 2.
    MULTIFONT_UNICODE2D sameTextOneRun;
    sameTextOneRun.SetPosition({1, 2});
    sameTextOneRun.AppendText(&A, u"12a");
    EXPECT_TRUE(base.NotEquals(sameTextOneRun));
}

TEST(MultiFontText, AssignCopiesTextAndPositionButAssignmentCopiesEverything)
{
    MULTIFONT_UNICODE2D source;
    source.SetPosition({7, 8});
    source.AppendText(&A, u"ab");
    source.AppendText(&B, u"cd");

    MULTIFONT_UNICODE2D target;
    target.AppendText(&B, u"zz");
    // The target takes over "abcd" and the position but keeps its own run and font, so the whole
    // new text is read in the font it had before.
    target.Assign(source);
    EXPECT_EQ(target.GetText(), u"abcd");
    EXPECT_EQ(target.y, 8);
    EXPECT_EQ(target.runs, (RunMap{{0, 0}}));
    ASSERT_EQ(target.fonts.size(), 1u);
    EXPECT_EQ(target.fonts[0], B);

    MULTIFONT_UNICODE2D copy;
    copy = source;
    EXPECT_TRUE(copy.Equals(source));
    MULTIFONT_UNICODE2D constructed(source);
    EXPECT_TRUE(constructed.Equals(source));
    EXPECT_EQ(Pieces(constructed), (std::vector<std::u16string>{u"ab", u"cd"}));
}

TEST(PositionedTexts, WorldAndScreenTextsKeepTextAndPosition)
{
    dUNICODE2D world;
    world.SetText(u"Kitchen").Append(u" 2");
    world.SetPosition({1.5, -2.25});
    dUNICODE2D copy(world);
    EXPECT_EQ(copy.GetText(), u"Kitchen 2");
    EXPECT_EQ(copy.GetPosition().y, -2.25);
    EXPECT_EQ(std::u16string(copy.CStr()), u"Kitchen 2");
    copy.Clear();
    EXPECT_EQ(copy.Length(), 0);
    // Clear puts the position back to the origin along with emptying the text.
    EXPECT_EQ(copy.GetPosition().x, 0.0);
}
