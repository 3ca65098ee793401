/*
 * Checks how the reply lines of a distance meter are buffered, sorted by kind and decoded. LineOf
 * feeds text into a DistoReplyLine one character at a time, and ResponseOf copies the finished
 * line with its class into a DistoResponse, so tests of whole replies start from the same buffer
 * that the line tests measure. Data replies are split into words of 16 characters, whose index and
 * unit code decide how the digits are read. Error replies go from the line straight to
 * DistoErrorText.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "distometer/DistoDataWord.h"
#include "distometer/DistoErrorText.h"
#include "distometer/DistoReplyLine.h"
#include "distometer/DistoResponse.h"

using Ventrix::Disto::DistoResponse;

namespace {

// A reply line as the port would have read it.
DistoReplyLine LineOf(std::u16string_view text)
{
    DistoReplyLine line;
    line.Start();
    for (char16_t c : text) {
        line.Append(c);
    }
    line.Finish();
    return line;
}

// Takes class, text and capacity from a real line, so the response gets the whole buffer, unused
// tail included, and not just the characters of the text.
DistoResponse ResponseOf(std::u16string_view text)
{
    DistoReplyLine line = LineOf(text);
    return DistoResponse(line.replyClass, line.Text(), line.Capacity());
}

} // namespace

TEST(ClassifyDistoReply, DecidesOnTheFirstCharacters)
{
    struct Row {
        std::u16string text;
        std::int32_t replyClass;
    };
    // The first character alone does not settle an error: "@E204" is one, "@X" is not. A leading
    // null means an empty reply, while a lone carriage return counts as other. A single digit is
    // enough for data, even though it is far too short for a word.
    const Row rows[] = {
        {std::u16string(1, u'\0') + u"\r", DISTO_REPLY_EMPTY},
        {u"?\r", DISTO_REPLY_QUERY},
        {u"@E204\r", DISTO_REPLY_ERROR},
        {u"@X", DISTO_REPLY_OTHER},
        {u"31..00+00012345 \r", DISTO_REPLY_DATA},
        {u"9", DISTO_REPLY_DATA},
        {u"!hello\r", DISTO_REPLY_NOTICE},
        {u"hello", DISTO_REPLY_OTHER},
        {u"\r", DISTO_REPLY_OTHER},
    };
    for (const Row& row : rows) {
        // A narrow stream cannot print a UTF-16 string, so the length stands in as the hint to the
        // row.
        EXPECT_EQ(ClassifyDistoReply(row.text.c_str()), row.replyClass) << row.text.size();
    }
}

TEST(DistoReplyLine, GrowsByDoublingAndStaysTerminated)
{
    // 40 characters and the terminator need 41 units, which 32 cannot hold, so the capacity
    // doubles to 64.
    DistoReplyLine line = LineOf(std::u16string(40, u'7'));
    EXPECT_EQ(line.Capacity(), 64u);
    EXPECT_EQ(std::u16string(line.Text()), std::u16string(40, u'7'));

    // A line that fills all but the last unit gets room for one more, as the reader always had.
    EXPECT_EQ(LineOf(std::u16string(31, u'x')).Capacity(), 64u);
    // 30 characters and the terminator take 31 of 32 units, so this is the longest line that does
    // not grow the buffer.
    EXPECT_EQ(LineOf(std::u16string(30, u'x')).Capacity(), 32u);

    line.Free();
    EXPECT_EQ(line.Text(), nullptr);
    EXPECT_EQ(line.Capacity(), 0u);
}

TEST(DistoReplyLine, StopsAtItsLimit)
{
    DistoReplyLine line;
    line.Start();
    std::uint32_t stored = 0;
    // Append reports a full line by returning false, so the loop counts the characters that were
    // really stored. One unit of MaxCapacity stays reserved for the terminator, hence the limit
    // less one below.
    while (line.Append(u'x')) {
        ++stored;
    }
    line.Finish();
    EXPECT_EQ(stored, DistoReplyLine::MaxCapacity - 1);
    EXPECT_EQ(line.Capacity(), DistoReplyLine::MaxCapacity);
    EXPECT_EQ(line.Text()[stored], u'\0');
}

TEST(DistoErrorText, ReadsTheNumberAndItsText)
{
    struct Row {
        std::u16string line;
        std::int32_t number;
        std::u16string text;
    };
    // 272, 280 and 299 share one text and 300 falls outside it, which pins the upper end of that
    // range. A line without digits still counts as an error reply, with number 0, and in "@E2\r"
    // the carriage return ends the number.
    const Row rows[] = {
        {u"@E204\r", 204, u"Dimension error"},
        {u"@E280\r", 280, u"Internal modular error"},
        {u"@E272", 272, u"Internal modular error"},
        {u"@E299", 299, u"Internal modular error"},
        {u"@E300", 300, u"Unknown error"},
        {u"@E999\r", 999, u"Unknown error"},
        {u"@E203", 203, u"Invalid command or parameter"},
        {u"@E251", 251, u"Battery voltage to low"},
        {u"@E402", 402, u"Fatal error has occured"},
        {u"@E811", 811, u"General communications error communicating with the EDM"},
        {u"@E", 0, u"Unknown error"},
        {u"@E2\r", 2, u"Unknown error"},
    };
    for (const Row& row : rows) {
        std::int32_t number = -1;
        const char16_t* text = nullptr;
        EXPECT_TRUE(DistoErrorText(LineOf(row.line), number, text));
        EXPECT_EQ(number, row.number);
        EXPECT_EQ(std::u16string(text), row.text) << row.number;
    }

    std::int32_t number = -1;
    const char16_t* text = nullptr;
    // A line that is no error still has both outputs written, to 0 and an empty text, so a caller
    // does not keep values from an earlier reply.
    EXPECT_FALSE(DistoErrorText(LineOf(u"?\r"), number, text));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(std::u16string(text), u"");
    EXPECT_FALSE(DistoErrorText(DistoReplyLine{}, number, text)) << "a line never read";
}

TEST(ParseDistoValue, ConvertsByUnitCode)
{
    struct Row {
        std::u16string word;
        float value;
    };
    // The last character before the sign is the unit code. With the digits 00012345, code 0
    // divides by 1000, code 1 by 100 and code 2 by 10. Code 3 takes the last two digits as 32nds:
    // 123 + 45/32 = 124.40625. Code 8 reads 00120608 as 12 feet, 6 inches and 8/16 inch, and code
    // 9 does the same with 32nds, so 16/32 gives the same half inch. The sign applies to the whole
    // sum. Word 30 divides by 1000 under codes 4 and 7, where word 31 with code 4 does not.
    const Row rows[] = {
        {u"31..00+00012345 ", 12.345f},
        {u"31..01+00012345 ", 123.45f},
        {u"31..02+00012345 ", 1234.5f},
        {u"31..03+00012345 ", 124.40625f},
        {u"31..08+00120608 ", 12.0f + 6.5f * 0.083333336f},
        {u"31..09+00120616 ", 12.0f + 6.5f * 0.083333336f},
        {u"31..00-00012345 ", -12.345f},
        {u"31..08-00120608 ", -(12.0f + 6.5f * 0.083333336f)},
        {u"31..03-00012345 ", -124.40625f},
        {u"31..04+00012345 ", 12345.0f},
        {u"30..04+00012345 ", 12.345f},
        {u"30..07-00012345 ", -12.345f},
    };
    for (const Row& row : rows) {
        DistoDataWord word = ParseDataWord(row.word);
        float value = 0;
        EXPECT_TRUE(ParseDistoValue(word, value));
        EXPECT_FLOAT_EQ(value, row.value) << std::string(row.word.begin(), row.word.end());
        EXPECT_FLOAT_EQ(word.GetMeasurement(), row.value);
    }
    EXPECT_NEAR(ParseDataWord(u"31..08+00120608 ").GetMeasurement(), 12.541667f, 1e-5f);

    float untouched = 7.5f;
    // Code 6 is accepted but gives word 31 no value: the parse returns true and leaves the output
    // alone, so true does not promise that a value was written.
    DistoDataWord noValue = ParseDataWord(u"31..06+00012345 ");
    EXPECT_TRUE(ParseDistoValue(noValue, untouched));
    EXPECT_EQ(untouched, 7.5f);
    EXPECT_EQ(noValue.GetMeasurement(), 0.0f);
}

TEST(ParseDistoValue, IgnoresTheLocale)
{
    // The returned pointer may be overwritten by the next setlocale call, so the name is copied
    // before the locale changes.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    // Under a decimal comma, a locale-aware conversion would stop at the point in "12.345" and
    // yield 12. A failed setlocale changes nothing, so the skip has nothing to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        GTEST_SKIP() << "no locale with a decimal comma";
    }
    EXPECT_FLOAT_EQ(ParseDataWord(u"31..00+00012345 ").GetMeasurement(), 12.345f);
    // The locale belongs to the whole process and would otherwise carry over into later tests.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(DistoDataWord, FieldsAndValueKinds)
{
    DistoDataWord word = ParseDataWord(u"31..00+00012345 ");
    EXPECT_EQ(word.wordIndex, 31);
    EXPECT_EQ(word.valueKind, DISTO_VALUE_MEASUREMENT);
    EXPECT_EQ(word.information, u'0');
    EXPECT_EQ(word.unitCode, u'0');
    EXPECT_EQ(word.auxiliary, u'.');
    EXPECT_EQ(std::u16string(word.data, 9), u"+00012345");
    EXPECT_EQ(word.trailer, u' ');

    // Word 22 carries its unit code and auxiliary character in exchanged places: the 7 before the
    // sign is the auxiliary here, not the unit.
    DistoDataWord word22 = ParseDataWord(u"22..17+00012345 ");
    EXPECT_EQ(word22.unitCode, u'.');
    EXPECT_EQ(word22.auxiliary, u'7');

    // The index may fill all four leading characters, giving 5000, where "31.." gives 31. Asking a
    // word for a kind of value it does not hold yields 0.
    DistoDataWord key = ParseDataWord(u"500000+00000011 ");
    EXPECT_EQ(key.wordIndex, 5000);
    EXPECT_EQ(key.valueKind, DISTO_VALUE_INTEGER);
    EXPECT_EQ(key.GetInteger(), 11);
    EXPECT_EQ(key.GetMeasurement(), 0.0f);
    EXPECT_EQ(word.GetInteger(), 0) << "not an integer word";

    EXPECT_EQ(DataWordValueKind(13), DISTO_VALUE_PAIR);
    EXPECT_EQ(DataWordValueKind(51), DISTO_VALUE_PAIR);
    EXPECT_EQ(DataWordValueKind(5001), DISTO_VALUE_MEASUREMENT);
    EXPECT_EQ(DataWordValueKind(99), DISTO_VALUE_NONE);
}

TEST(DistoResponse, SplitsDataRepliesIntoWholeWords)
{
    // The nine data characters of a pair split after the fifth: "+0000" and "+001" give 0 and 1.
    // The form without a second sign splits at the same place, so "+0073" and "0001" give 73 and
    // 1.
    auto words = ResponseOf(u"31..00+00012345 51..00+0000+001 \r").GetDataWords();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_FLOAT_EQ(words[0].GetMeasurement(), 12.345f);
    std::int32_t first = -1;
    std::int32_t second = -1;
    FindDataWord(words, DISTO_WORD_EXTRAS).GetPair(first, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    ResponseOf(u"13..00+00730001 \r").GetDataWords()[0].GetPair(first, second);
    EXPECT_EQ(first, 73);
    EXPECT_EQ(second, 1);
    first = second = -1;
    words[0].GetPair(first, second);
    EXPECT_EQ(first, -1) << "not a pair word: untouched";

    struct Row {
        std::u16string line;
        std::size_t words;
    };
    const Row rows[] = {
        {u"31..00+00012345 X1..00+00012345 \r", 1}, // the 17th character is no digit
        {u"31..00+00012345 \r", 1},
        {u"31..00+00012345 5\r", 1},                // a second word cut short is no word
        {u"31..00+00012345 51..00+0000+001\r", 2},  // the carriage return ends the last word
        {u"31..00+00012345 32..00+00054321 30..00+00000001 \r", 3},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ResponseOf(row.line).GetDataWords().size(), row.words) << row.line.size();
    }

    EXPECT_TRUE(ResponseOf(u"?\r").GetDataWords().empty());
    EXPECT_TRUE(DistoResponse().GetDataWords().empty());
    // An index that is not in the list yields a blank word instead of an error, so callers must
    // look at valueKind before using its value.
    DistoDataWord none = FindDataWord(words, 32);
    EXPECT_EQ(none.wordIndex, 0);
    EXPECT_EQ(none.valueKind, DISTO_VALUE_NONE);
}

TEST(DistoResponse, CopiesTheWholeBuffer)
{
    DistoReplyLine line = LineOf(u"?\r");
    DistoResponse response(line.replyClass, line.Text(), line.Capacity());
    // Freeing the line first proves that the response holds its own copy. Its size is the capacity
    // of 32, not the two characters of the text.
    line.Free();
    EXPECT_EQ(response.Size(), 32u);
    EXPECT_EQ(std::u16string(response.Text()), u"?\r");

    DistoResponse other;
    other.Assign(response);
    EXPECT_EQ(other.ReplyClass(), DISTO_REPLY_QUERY);
    EXPECT_EQ(std::u16string(other.Text()), u"?\r");
}
