// UTF-16 text helpers, locale-independent number formatting and code pages.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/types.h"

// Length of a zero-terminated text in UTF-16 units; 0 for null.
std::size_t lstrlenW(const WCHAR* text);
// Copies up to and including the terminator; the target must be large enough.
WCHAR* lstrcpyW(WCHAR* target, const WCHAR* source);
// Copies at most count - 1 units and always terminates (for count > 0).
WCHAR* lstrcpynW(WCHAR* target, const WCHAR* source, int count);
WCHAR* lstrcatW(WCHAR* target, const WCHAR* source);
// Ordinal comparison of UTF-16 units: negative, 0 or positive.
int lstrcmpW(const WCHAR* a, const WCHAR* b);
// Comparison after simple case folding of each unit.
int lstrcmpiW(const WCHAR* a, const WCHAR* b);
int CompareNoCase(std::u16string_view a, std::u16string_view b);
WCHAR CharLowerUnit(WCHAR c);
WCHAR CharUpperUnit(WCHAR c);
std::u16string ToLowerText(std::u16string_view text);

// printf-style formatting of UTF-16 text. Numbers always use "." as the
// decimal point, whatever the process locale. %s, %ls and %S take a
// const WCHAR*; %hs takes a const char* (UTF-8); %c takes a WCHAR.
std::u16string FormatTextV(const WCHAR* format, va_list args);
std::u16string FormatText(const WCHAR* format, ...);
// Like swprintf: writes at most count units including the terminator and
// returns the units written, or -1 (and an empty text) when they do not fit.
int StringPrintf(WCHAR* buffer, std::size_t count, const WCHAR* format, ...);
// Narrow counterpart of FormatText, also independent of the locale.
std::string FormatNarrow(const char* format, ...);

// UTF-8 <-> UTF-16; invalid input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Code pages.
constexpr UINT CP_ACP = 0;        // the ANSI code page: Windows-1252
constexpr UINT CP_1252 = 1252;
constexpr UINT CP_LATIN1 = 28591; // byte b <-> unit b, for texts converted byte for byte
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

// With a source length of -1 the source is zero-terminated and the
// terminator is converted too. With a target size of 0 the result is the
// size needed. Returns 0 when the target is too small or the code page is
// unknown.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceBytes,
                        WCHAR* target, int targetUnits);
// Characters the code page cannot hold become defaultChar ("?" when null);
// usedDefaultChar, when given, tells whether that happened. For CP_UTF8 both
// must be null.
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* source, int sourceUnits,
                        char* target, int targetBytes, const char* defaultChar, BOOL* usedDefaultChar);

// Whole-string forms of the two calls above.
std::u16string AnsiToWide(std::string_view text, UINT codePage = CP_ACP);
std::string WideToAnsi(std::u16string_view text, UINT codePage = CP_ACP);
