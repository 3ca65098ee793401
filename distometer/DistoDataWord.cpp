/*
 * Turns the fixed-width text of a data reply into words, and the words into numbers.
 * SplitDataWords cuts a line into 16-character pieces, ParseDataWord slices each by position and
 * stores a value kind chosen from its index, and the getters test that kind before they convert
 * the nine data characters. Bad digits are not reported: a number ends at the first character that
 * does not fit, and a word of another kind gives 0 or leaves the outputs alone.
 */
#include "distometer/DistoDataWord.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/time.h"

namespace {

// DataWordValueKind searches this from the start, so the order is free. For an index that is not
// listed, GetMeasurement gives 0 even if its digits would convert.
constexpr std::int32_t MeasurementWords[] = {11,  12,  14,  15,  22,  30,  31,  32,   33,   40,   53,  71,
                                             72,  73,  202, 314, 315, 940, 996, 4001, 4002, 4003, 5001};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Digits from the start, up to the first non-digit.
std::int32_t DigitsValue(std::u16string_view text)
{
    // Callers pass at most nine characters, so the largest result, 999999999, fits in 32 bits.
    std::int32_t value = 0;
    for (char16_t c : text) {
        // "31.." gives 31, but a leading blank or NUL ends the loop at once and gives 0.
        if (!IsDigit(c)) {
            break;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

// A sign, then digits up to the first non-digit.
std::int32_t SignedValue(std::u16string_view text)
{
    if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
        std::int32_t magnitude = DigitsValue(text.substr(1));
        return text[0] == u'-' ? -magnitude : magnitude;
    }
    return DigitsValue(text);
}

// The view borrows the word's own array and is good only while that word lives. Offset 0 is the
// sign, so d1 is at offset 1.
std::u16string_view DataOf(const DistoDataWord& word) { return std::u16string_view(word.data, 9); }

// The sign and digits with a decimal point before the last `decimals` digits,
// read as a number whatever the locale.
float DecimalValue(const DistoDataWord& word, std::size_t decimals)
{
    // With three decimals the point goes in before offset 6: "+00012345" becomes "+00012.345" and
    // gives 12.345.
    std::string text;
    for (std::size_t i = 0; i < 9; ++i) {
        if (i == 9 - decimals) {
            text += '.';
        }
        char16_t c = word.data[i];
        text += c < 0x80 ? static_cast<char>(c) : '?';
    }
    const char* first = text.data();
    if (*first == '+') {
        ++first; // from_chars takes no plus sign
    }
    // from_chars leaves this 0 when the text does not start with a number; otherwise it stops at
    // the first character that does not fit, such as the '?' put in for non-ASCII.
    double value = 0;
    std::from_chars(first, text.data() + text.size(), value);
    return static_cast<float>(value);
}

// The sign of a word's value: -1 for "-", else 1.
float SignOf(const DistoDataWord& word) { return word.data[0] == u'-' ? -1.0f : 1.0f; }

// d1..d6 plus d7 d8 in thirty-seconds; the sign holds for the whole value.
float WholeAndThirtySeconds(const DistoDataWord& word)
{
    auto data = DataOf(word);
    // "+00001216" is 12 and 16/32, so 12.5. The sign is applied at the end because a whole part of
    // 0 could not carry it: "-00000016" must give -0.5.
    const float whole = static_cast<float>(DigitsValue(data.substr(1, 6)));
    const float fraction = static_cast<float>(DigitsValue(data.substr(7, 2))) * (1.0f / 32.0f);
    return SignOf(word) * (whole + fraction);
}

// Feet d1..d4, inches d5 d6 and fractions of an inch d7 d8, in feet; the sign
// holds for the whole length.
float FeetAndInches(const DistoDataWord& word, float fractionOfInch)
{
    auto data = DataOf(word);
    const float feet = static_cast<float>(DigitsValue(data.substr(1, 4)));
    // "+00050608" in sixteenths is 5 feet and 6 + 8/16 inches: 6.5 / 12 + 5, about 5.542 feet.
    const float inches = static_cast<float>(DigitsValue(data.substr(7, 2))) * fractionOfInch +
                         static_cast<float>(DigitsValue(data.substr(5, 2)));
    return SignOf(word) * (inches * (1.0f / 12.0f) + feet);
}

} // namespace

std::int32_t DataWordValueKind(std::int32_t wordIndex)
{
    if (std::find(std::begin(MeasurementWords), std::end(MeasurementWords), wordIndex) != std::end(MeasurementWords)) {
        return DISTO_VALUE_MEASUREMENT;
    }
    if (wordIndex == DISTO_WORD_KEY) {
        return DISTO_VALUE_INTEGER;
    }
    if (wordIndex == DISTO_WORD_DEVICE_TYPE || wordIndex == DISTO_WORD_EXTRAS) {
        return DISTO_VALUE_PAIR;
    }
    return DISTO_VALUE_NONE;
}

DistoDataWord ParseDataWord(std::u16string_view text)
{
    // Zero-filled, so text shorter than a word leaves NULs behind it, which end any number being
    // read.
    char16_t units[DISTO_WORD_LENGTH] = {};
    std::copy_n(text.begin(), std::min(text.size(), DISTO_WORD_LENGTH), units);
    DistoDataWord word;
    // "31..00+00012345 " gives index 31, information '0', unit '0' and the data "+00012345".
    word.wordIndex = DigitsValue(std::u16string_view(units, 4));
    word.valueKind = DataWordValueKind(word.wordIndex);
    word.information = units[4];
    // The '.' matches no unit case in ParseDistoValue, so the digits of word 22 are read as a
    // plain signed number.
    word.unitCode = word.wordIndex == 22 ? u'.' : units[5];
    word.auxiliary = word.wordIndex == 22 ? units[5] : u'.';
    std::copy_n(units + 6, 9, word.data);
    word.trailer = units[15];
    return word;
}

std::vector<DistoDataWord> SplitDataWords(std::u16string_view line)
{
    std::vector<DistoDataWord> words;
    if (line.empty()) {
        return words;
    }
    // The first word is taken unchecked, even when short, so a line that is not empty gives at
    // least one word.
    words.push_back(ParseDataWord(line));
    // The length test comes first because it keeps line[start] in range. A later word must follow
    // a blank and begin with a digit; the first that does not ends the walk, and the rest of the
    // line is dropped.
    for (std::size_t start = DISTO_WORD_LENGTH;
         start + DISTO_WORD_LENGTH <= line.size() && line[start - 1] == u' ' && line[start] != u'\r' && IsDigit(line[start]);
         start += DISTO_WORD_LENGTH) {
        words.push_back(ParseDataWord(line.substr(start, DISTO_WORD_LENGTH)));
    }
    return words;
}

DistoDataWord FindDataWord(const std::vector<DistoDataWord>& words, std::int32_t wordIndex)
{
    auto found = std::find_if(words.begin(), words.end(),
                              [wordIndex](const DistoDataWord& word) { return word.wordIndex == wordIndex; });
    return found != words.end() ? *found : DistoDataWord{};
}

bool ParseDistoValue(const DistoDataWord& word, float& value)
{
    // The digits 00012345 read as 12.345, 123.45 or 1234.5 for codes "0", "1" and "2". The
    // conversion runs for words of other kinds too; only the result tells them apart.
    switch (word.unitCode) {
    case u'0': value = DecimalValue(word, 3); break;
    case u'1': value = DecimalValue(word, 2); break;
    case u'2': value = DecimalValue(word, 1); break;
    case u'3': value = WholeAndThirtySeconds(word); break;
    case u'8': value = FeetAndInches(word, 1.0f / 16.0f); break;
    case u'9': value = FeetAndInches(word, 1.0f / 32.0f); break;
    case u'6': break;
    default:
        value = word.wordIndex == DISTO_WORD_DISTANCE_30 ? DecimalValue(word, 3)
                                                          : static_cast<float>(SignedValue(DataOf(word)));
        break;
    }
    return word.valueKind == DISTO_VALUE_MEASUREMENT;
}

float DistoDataWord::GetMeasurement() const
{
    // Stays 0 for unit code "6", which ParseDistoValue does not convert.
    float value = 0;
    if (valueKind == DISTO_VALUE_MEASUREMENT) {
        ParseDistoValue(*this, value);
    }
    return value;
}

std::int32_t DistoDataWord::GetInteger() const
{
    return valueKind == DISTO_VALUE_INTEGER ? SignedValue(DataOf(*this)) : 0;
}

void DistoDataWord::GetPair(std::int32_t& first, std::int32_t& second) const
{
    if (valueKind != DISTO_VALUE_PAIR) {
        return;
    }
    // Blocks the calling thread, so the kind is tested first and other words cost no wait.
    Sleep(100);
    const auto digits = DataOf(*this);
    if (wordIndex == DISTO_WORD_DEVICE_TYPE) {
        first = DigitsValue(digits.substr(1, 4));
        second = DigitsValue(digits.substr(5, 4));
    } else if (wordIndex == DISTO_WORD_EXTRAS) {
        first = DigitsValue(digits.substr(1, 4));
        // The second number starts at d6 and d5 is skipped: "+00120034" gives 12 and 34.
        second = DigitsValue(digits.substr(6, 3));
    }
}
