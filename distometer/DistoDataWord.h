// The 16-character data words of the meter's data replies, and their values.
//
// Wire layout of a word: positions 1-4 the word index (decimal, up to the
// first non-digit), 5 an information character, 6 the unit code, 7 the sign,
// 8-15 eight digits d1..d8, 16 a blank.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// What a word's value is, by its index.
constexpr std::int32_t DISTO_VALUE_NONE = 0;
constexpr std::int32_t DISTO_VALUE_MEASUREMENT = 1;
constexpr std::int32_t DISTO_VALUE_INTEGER = 3;
constexpr std::int32_t DISTO_VALUE_PAIR = 4;

// Word indexes the program acts on.
constexpr std::int32_t DISTO_WORD_DEVICE_TYPE = 13;
constexpr std::int32_t DISTO_WORD_DISTANCE_30 = 30;
constexpr std::int32_t DISTO_WORD_DISTANCE_31 = 31;
constexpr std::int32_t DISTO_WORD_DISTANCE_32 = 32;
constexpr std::int32_t DISTO_WORD_EXTRAS = 51;
constexpr std::int32_t DISTO_WORD_KEY = 5000;

constexpr std::size_t DISTO_WORD_LENGTH = 16;

std::int32_t DataWordValueKind(std::int32_t wordIndex);

struct DistoDataWord {
    std::int32_t wordIndex = 0;
    std::int32_t valueKind = DISTO_VALUE_NONE;
    std::int32_t information = 0;
    // The unit character ("0" to "9"); "." for word 22, whose position 6
    // goes to auxiliary instead.
    std::int32_t unitCode = 0;
    std::int32_t auxiliary = 0;
    // The sign and the eight digits.
    char16_t data[9] = {};
    char16_t trailer = 0;

    // The converted value of a measurement word, else 0.
    float GetMeasurement() const;
    // The sign and digits of an integer word as a number, else 0.
    std::int32_t GetInteger() const;
    // The two numbers of a pair word (after a 100 ms pause the meter needs);
    // other words leave the outputs untouched.
    void GetPair(std::int32_t& first, std::int32_t& second) const;
};

// A word from up to 16 characters; missing positions read as NUL.
DistoDataWord ParseDataWord(std::u16string_view word);
// The words of a data line, in line order. Only whole words are taken.
std::vector<DistoDataWord> SplitDataWords(std::u16string_view line);
// A copy of the first word with that index; a word of zeros when none has it.
DistoDataWord FindDataWord(const std::vector<DistoDataWord>& words, std::int32_t wordIndex);

// The value of a word by its unit code, in the meter's unit except feet and
// inches (codes "8" and "9"), which become feet. Code "6" leaves value as it
// was. True when the word is a measurement.
bool ParseDistoValue(const DistoDataWord& word, float& value);
