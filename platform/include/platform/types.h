// Fixed-width types, handles and basic records of the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using BOOL = std::int32_t;
using COLORREF = std::uint32_t;
using HRESULT = std::int32_t;
using ATOM = std::uint16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;

using WCHAR = char16_t;
using CHAR = char;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;

// BOOL is a plain 32-bit integer, so a nonzero value other than 1 passes an if but does not equal
// TRUE; GetMessageW, for one, can return -1.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Every handle kind is its own opaque pointer type, so that one cannot be
// passed where another is expected.
#define VEL_DECLARE_HANDLE(name) \
    struct name##__;             \
    using name = name##__*

// Expands to a struct HWND__ that is declared but not defined here, and HWND as a pointer to it.
// Each such handle converts implicitly to HANDLE, which is void*, but needs a cast to come back.
VEL_DECLARE_HANDLE(HWND);
VEL_DECLARE_HANDLE(HINSTANCE);
VEL_DECLARE_HANDLE(HDC);
VEL_DECLARE_HANDLE(HGDIOBJ);
VEL_DECLARE_HANDLE(HPEN);
VEL_DECLARE_HANDLE(HBRUSH);
VEL_DECLARE_HANDLE(HFONT);
VEL_DECLARE_HANDLE(HBITMAP);
VEL_DECLARE_HANDLE(HRGN);
VEL_DECLARE_HANDLE(HPALETTE);
VEL_DECLARE_HANDLE(HMENU);
VEL_DECLARE_HANDLE(HICON);
VEL_DECLARE_HANDLE(HCURSOR);
VEL_DECLARE_HANDLE(HACCEL);
VEL_DECLARE_HANDLE(HKEY);
VEL_DECLARE_HANDLE(HIMAGELIST);
VEL_DECLARE_HANDLE(HTREEITEM);
VEL_DECLARE_HANDLE(HRSRC);
VEL_DECLARE_HANDLE(HGLOBAL);

#undef VEL_DECLARE_HANDLE

using HANDLE = void*;
using HMODULE = HINSTANCE;
// All bits set, so a null check does not catch it. It is inline const because reinterpret_cast is
// not allowed in a constant expression.
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

struct POINT {
    LONG x;
    LONG y;
};
static_assert(sizeof(POINT) == 8);

struct SIZE {
    LONG cx;
    LONG cy;
};
static_assert(sizeof(SIZE) == 8);

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
static_assert(sizeof(RECT) == 16);

// Red lands in the lowest byte and the top byte stays 0: RGB(0x11, 0x22, 0x33) is 0x00332211.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31 and drops higher ones. The result is unsigned, so a packed -1 reads as 65535
// until cast to SHORT.
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// Widening to DWORD first keeps the shift unsigned; a high word from 0x8000 up makes the result
// negative.
constexpr LONG MAKELONG(WORD low, WORD high) { return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16)); }
// Sign-extends where LPARAM is 64 bits wide: high word 0x8000 with low word 0 gives
// 0xFFFFFFFF80000000. LOWORD and HIWORD still recover both halves.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return static_cast<LPARAM>(MAKELONG(low, high)); }
// The cast through DWORD zero-extends instead, so the same words give 0x80000000.
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(low, high))); }
