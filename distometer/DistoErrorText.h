// The meter's error numbers and their texts.
#pragma once

#include <cstdint>

class DistoReplyLine;

// For an error reply ("@E" and three digits): its number and text, true.
// For any other line: number 0, an empty text, false.
bool DistoErrorText(const DistoReplyLine& reply, std::int32_t& number, const char16_t*& text);
// The text of an error number ("Unknown error" for numbers the meter does not define).
const char16_t* DistoErrorMessage(std::int32_t number);
