// Narrow (8-bit) and wide (UTF-16) text, converted byte for byte: byte b is
// unit b, and a unit keeps only its low byte. Also the zero-terminated
// strings of the data files.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

// out := the bytes of p up to its first zero byte, but never more than
// length bytes (a text without a zero byte ends at length).
void NarrowToWide(std::u16string& out, const char* p, std::int32_t length);
void NarrowToWide(std::u16string& out, const std::string& in);
// out := the units of p up to its first zero unit, at most length of them,
// each cut to its low byte; a unit whose low byte is zero ends the text too.
void WideToNarrow(std::string& out, const char16_t* p, std::int32_t length);

// The same for a whole string.
void ConvertToNarrow(const std::u16string& in, std::string& out);
void ConvertToWide(const std::string& in, std::u16string& out);

// Zero-terminated strings on a binary stream: wide ones as UTF-16LE units
// followed by a zero unit, narrow ones as bytes followed by a zero byte.
// A read that meets the end of the stream before the terminator leaves the
// stream failed, with out holding what was read.
std::istream& ReadWideStringZ(std::u16string& out, std::istream& in);
std::ostream& WriteWideStringZ(const std::u16string& s, std::ostream& out);
std::istream& ReadNarrowStringZ(std::string& out, std::istream& in);
std::ostream& WriteNarrowStringZ(const std::string& s, std::ostream& out);
