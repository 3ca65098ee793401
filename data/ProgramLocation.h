// Where the running program lies and which version it is, and the backward
// character search of the path helpers.
#pragma once

#include <cstdint>
#include <string>

// Index of the last character of text at or before position that is one of
// the first count characters of set; -1 when there is none. A position at or
// past the end (callers pass -1) starts at the last character.
std::int32_t FindLastOf(const std::u16string& text, const char16_t* set, std::uint32_t position, std::int32_t count);

// The device path of the program file, obtained afresh on every call.
std::u16string ProgramFilePath();
// The program's folder without a trailing backslash: empty for a program in
// the root folder, so that callers' "\" + name lands in the root.
std::u16string ProgramDirectory();
// The "FileVersion" text of the program's version information; empty when
// there is none.
std::u16string ProgramFileVersion();
