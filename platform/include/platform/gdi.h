// GDI: logical pens, brushes and fonts.
#pragma once

#include <cstddef>

#include "platform/types.h"

constexpr int LF_FACESIZE = 32;

struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTW) == 92);

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};
static_assert(sizeof(LOGPEN) == 16);

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    LONG lbHatch;
};
static_assert(sizeof(LOGBRUSH) == 12);

constexpr UINT PS_SOLID = 0;
constexpr UINT PS_DASH = 1;
constexpr UINT PS_NULL = 5;

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;

// ---------------------------------------------------------------------------
// Drawing.
//
// Device contexts draw on 32-bit bitmaps (0x00RRGGBB per pixel, top row
// first) in device pixels, MM_TEXT only. Every facility works headless: the
// screen is an off-screen surface of the emulated device that the window
// manager presents.
//
// Pixel rules the drawing code relies on:
// - Lines are never anti-aliased. A pen of width 0 or 1 is one pixel wide;
//   a line includes its first point and excludes its last, so a poly-line's
//   joints are drawn once and a closed outline has no gap.
// - Rectangle(l, t, r, b) covers the pixels l..r-1 and t..b-1: the right and
//   bottom edges are excluded. The outline (1-pixel pen) lies on the first
//   and last covered rows and columns. With PS_NULL the brush still covers
//   every one of those pixels, so a marker square Rectangle(x-h, y-h,
//   x+h+1, y+h+1) is 2h+1 pixels wide with any pen.
// - Ellipse covers the pixels of its bounding rectangle whose centres lie in
//   the ellipse, right and bottom edges excluded as for Rectangle. Swapped
//   corners (left > right or top > bottom) are put in order first; so are
//   those of Rectangle.
// - Polygon fills the pixels whose centres lie inside (alternate filling),
//   then draws its closed outline through the vertex pixels.
// - One-pixel PS_DASH pens draw 18 pixels on and 6 off, the pattern running
//   on along a poly-line; in OPAQUE background mode the gaps take the
//   background colour. Wide pens have round ends and joints; wide dashes
//   are three widths long with gaps of one width.
// - Text: (x, y) is the top left corner of the text cell, turned with the
//   font's escapement (tenths of a degree, counter-clockwise). Advances and
//   heights are whole pixels and depend only on the font and the text;
//   glyph edges are smoothed.
//
// Contexts and objects belong to the thread that uses them (the user
// interface thread); nothing here is locked.
// ---------------------------------------------------------------------------

constexpr UINT PS_DOT = 2;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Object kinds (GetObjectType, GetCurrentObject).
constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_DC = 3;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;
constexpr UINT OBJ_REGION = 8;
constexpr UINT OBJ_MEMDC = 10;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Raster operations: any of the 256 ternary operations of pattern (the
// brush), source and destination is accepted; these are the named ones.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// ExtTextOutW options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// DrawTextW formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;

// GetDeviceCaps indexes.
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// Region results.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Fonts.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_SEMIBOLD = 600;
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// Bitmaps.
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

// The colour table follows the header; with BI_BITFIELDS it holds the three
// masks red, green, blue.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;

// Any GDI object handle, as the object calls take them; what they return
// is cast back to the kind the caller knows it to be.
class GdiObjectHandle {
public:
    GdiObjectHandle(std::nullptr_t) {}
    GdiObjectHandle(HGDIOBJ handle) : handle_(handle) {}
    GdiObjectHandle(HPEN handle) : handle_(reinterpret_cast<HGDIOBJ>(handle)) {}
    GdiObjectHandle(HBRUSH handle) : handle_(reinterpret_cast<HGDIOBJ>(handle)) {}
    GdiObjectHandle(HFONT handle) : handle_(reinterpret_cast<HGDIOBJ>(handle)) {}
    GdiObjectHandle(HBITMAP handle) : handle_(reinterpret_cast<HGDIOBJ>(handle)) {}
    GdiObjectHandle(HRGN handle) : handle_(reinterpret_cast<HGDIOBJ>(handle)) {}
    HGDIOBJ get() const { return handle_; }

private:
    HGDIOBJ handle_ = nullptr;
};

// Stock objects are never deleted; DeleteObject of one is harmless.
HGDIOBJ GetStockObject(int object);
HPEN CreatePenIndirect(const LOGPEN* pen);
HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
// Solid and null brushes; hatched and pattern brushes are not drawn.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// "Tahoma" and an empty face draw with DejaVu Sans; "VornCE" is the
// program's symbol font, drawn by this layer: 'a' to 'h' are the arrows
// left, right, up, down, up-left, up-right, down-left and down-right.
HFONT CreateFontIndirectW(const LOGFONTW* font);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// An object selected into a device context is not deleted (FALSE).
BOOL DeleteObject(GdiObjectHandle object);
// Copies the description the object was made from: LOGPEN, LOGBRUSH,
// LOGFONTW (zeros behind the face name's terminator) or BITMAP. Returns the
// bytes copied, or the size needed when out is null; 0 on failure.
int GetObjectW(GdiObjectHandle object, int size, void* out);
UINT GetObjectType(GdiObjectHandle object);

// Device contexts. GetDC(nullptr) is the screen; GetDC of a window draws on
// the window's own surface (window.h), its client area at 0, 0. A window's
// contexts end with the window.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// A memory device context starts with a 1 x 1 stock bitmap selected.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// 16 (5-5-5 or 5-6-5), 24 and 32 bits per pixel; rows bottom-up for a
// positive height, padded to 4 bytes. The bits are the caller's to read and
// write between drawing calls.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// Returns the previously selected object of the kind; for a region, the
// region result. A bitmap may be selected into one memory context at a time.
HGDIOBJ SelectObject(HDC dc, GdiObjectHandle object);
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
int GetDeviceCaps(HDC dc, int index);

int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Clipping: a device context's clip is one rectangle (or none). The
// context keeps its own copy of the region.
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, RECT* out);

COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// A negative width covers x + width + 1 to x (mirrored when source and
// target differ in sign); heights alike. StretchBlt samples the nearest
// source pixel.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx);
// The size of the unturned text cell: the sum of the advances and the font's
// height. fit and partialExtents are optional.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, INT* fit, INT* partialExtents,
                           SIZE* size);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* out);
// One line of text (count -1: zero-terminated) aligned in the rectangle;
// DT_CALCRECT only measures it into the rectangle. Returns the text height.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);

using FONTENUMPROCW = int (*)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM data);
// Calls back once per family (family null) or for the named family; stops
// when the callback returns 0 and returns the last callback result.
int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW callback, LPARAM data);

// The emulated screen: 240 x 320 pixels at 96 dots per inch, or 480 x 640
// at 192. Changing it gives a fresh white screen; contexts of the old one
// keep drawing on it. Returns FALSE for any other resolution.
// After a change the desktop window has the new size, the shell's title and
// menu bars their new places, and every top-level window of the process
// hears WM_SETTINGCHANGE with SETTINGCHANGE_SCREEN (window.h): sent to the
// calling thread's windows, posted to those of other threads. Setting the
// resolution the screen already has tells nobody.
BOOL SetScreenDpi(int dpi);
int GetScreenDpi();

// The screen's orientation: portrait (240 x 320 at 96 dpi) by default, or
// turned to landscape (320 x 240). Turning it tells the windows as
// SetScreenDpi does (a fresh white screen, the desktop window and the
// shell's bars in their new places, WM_SETTINGCHANGE with
// SETTINGCHANGE_SCREEN); then every full-screen top-level window of the
// calling thread (one spanning the screen's width from the bottom of the
// title bar, behind the desktop too) takes the new width and keeps its
// distance from the screen's bottom, hearing WM_WINDOWPOSCHANGED
// (hwndInsertAfter 0) and WM_SIZE. GetDeviceCaps' HORZRES and VERTRES
// follow. Turning it to the orientation it has tells nobody.
// VELUMAR_ORIENTATION=landscape in the environment starts the program
// turned (process.h); the test probe turns it while running (window.h).
constexpr int SCREEN_PORTRAIT = 0;
constexpr int SCREEN_LANDSCAPE = 1;
// FALSE for any other value.
BOOL SetScreenOrientation(int orientation);
int GetScreenOrientation();

// Writes a bitmap (or the bitmap selected in a device context, or the
// screen's) as an 8-bit RGB PNG file. FALSE when it cannot be written.
BOOL SaveBitmapAsPng(HBITMAP bitmap, const char* path);
BOOL SaveBitmapAsPng(HDC dc, const char* path);
