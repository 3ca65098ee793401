// The surface written as a file: a BMP of the surface's own depth (or 24
// bits on request), or a PNG.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include <png.h>

#include "data/DataFiles.h"
#include "formats/FileStream.h"
#include "formats/WholeFileWriter.h"
#include "formats/MemoryStream.h"
#include "platform/strings.h"
#include "shell/BitmapSurface.h"

namespace {

constexpr char16_t kPalettized[] = u"Palettized bitmaps are not currently supported.";
constexpr std::uint32_t kFileHeaderSize = 14;

// The information block of the section and the file: the 40-byte header,
// then the red, green and blue masks, or for 24-bit output 4 zero bytes.
struct InfoBlock {
    BITMAPINFO info{};
    DWORD greenAndBlue[2]{};
};
static_assert(sizeof(InfoBlock) == 52);
static_assert(offsetof(InfoBlock, greenAndBlue) == 44);

struct OutputLayout {
    std::int32_t bits = 0;
    std::uint64_t dataSize = 0;
    std::uint32_t infoSize = 0;
    std::array<DWORD, 3> masks{};
};

OutputLayout LayoutFor(std::int32_t bits, std::int32_t width, std::int32_t height)
{
    OutputLayout layout;
    layout.bits = bits;
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bits / 8) + 3u) & ~std::uint64_t{3};
    layout.dataSize = rowBytes * static_cast<std::uint64_t>(height);
    layout.infoSize = bits == 24 ? 44 : 52;
    if (bits == 16)
        layout.masks = {0x7C00, 0x03E0, 0x001F};
    else if (bits == 32)
        layout.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    return layout;
}

InfoBlock MakeInfoBlock(const OutputLayout& layout, std::int32_t width, std::int32_t height)
{
    InfoBlock block;
    BITMAPINFOHEADER& header = block.info.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(layout.bits);
    header.biCompression = layout.bits == 24 ? BI_RGB : BI_BITFIELDS;
    header.biSizeImage = static_cast<DWORD>(layout.dataSize);
    std::memcpy(&block.info.bmiColors[0], &layout.masks[0], sizeof(DWORD));
    block.greenAndBlue[0] = layout.masks[1];
    block.greenAndBlue[1] = layout.masks[2];
    return block;
}

// The file header and the information block, field by field.
std::vector<std::uint8_t> MakeHeaders(const OutputLayout& layout, const BITMAPINFOHEADER& info)
{
    const std::uint32_t pixelOffset = kFileHeaderSize + layout.infoSize;
    MemoryOutStream out;
    out.Put(std::uint8_t{'B'}).Put(std::uint8_t{'M'});
    out.Put(pixelOffset + info.biSizeImage).Put(std::uint32_t{0}).Put(pixelOffset);
    out.Put(info.biSize).Put(info.biWidth).Put(info.biHeight).Put(info.biPlanes).Put(info.biBitCount);
    out.Put(info.biCompression).Put(info.biSizeImage);
    out.Put(info.biXPelsPerMeter).Put(info.biYPelsPerMeter).Put(info.biClrUsed).Put(info.biClrImportant);
    out.Put(layout.masks[0]);
    if (layout.infoSize == 52)
        out.Put(layout.masks[1]).Put(layout.masks[2]);
    return out.Take();
}

// The surface's pixels copied into a device-independent section of the
// output depth; rows bottom-up, padded to 4 bytes.
class SectionCopy {
public:
    SectionCopy(HDC source, std::int32_t depth, std::int32_t width, std::int32_t height)
        : layout_(LayoutFor(depth, width, height)), block_(MakeInfoBlock(layout_, width, height))
    {
        if (layout_.dataSize > std::numeric_limits<DWORD>::max() - 66u)
            return;
        void* bits = nullptr;
        section_ = CreateDIBSection(source, &block_.info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!section_)
            return;
        HDC copy = CreateCompatibleDC(source);
        HGDIOBJ previous = SelectObject(copy, section_);
        copied_ = previous && BitBlt(copy, 0, 0, width, height, source, 0, 0, SRCCOPY);
        SelectObject(copy, previous);
        DeleteDC(copy);
        bits_ = {static_cast<const std::uint8_t*>(bits), block_.info.bmiHeader.biSizeImage};
    }
    SectionCopy(const SectionCopy&) = delete;
    SectionCopy& operator=(const SectionCopy&) = delete;
    ~SectionCopy()
    {
        if (section_)
            DeleteObject(section_);
    }

    bool Made() const { return section_ && copied_; }
    const OutputLayout& Layout() const { return layout_; }
    const BITMAPINFOHEADER& Header() const { return block_.info.bmiHeader; }
    std::span<const std::uint8_t> Bits() const { return bits_; }
    // The stored row that is the image's row y from the top.
    std::span<const std::uint8_t> TopDownRow(std::int32_t y) const
    {
        const std::size_t rowBytes = bits_.size() / static_cast<std::size_t>(Header().biHeight);
        return bits_.subspan(static_cast<std::size_t>(Header().biHeight - 1 - y) * rowBytes, rowBytes);
    }

private:
    OutputLayout layout_;
    InfoBlock block_;
    HBITMAP section_ = nullptr;
    bool copied_ = false;
    std::span<const std::uint8_t> bits_;
};

// One 16-bit row of the section as red, green, blue bytes: 5-5-5 pixels,
// each part shifted up to 8 bits.
void ToRgb(const std::uint8_t* in, png_byte* out, std::size_t width)
{
    for (std::size_t x = 0; x < width; ++x, in += 2, out += 3) {
        const unsigned pixel = in[0] | (in[1] << 8);
        out[0] = static_cast<png_byte>((pixel & 0x7C00) >> 7);
        out[1] = static_cast<png_byte>((pixel & 0x03E0) >> 2);
        out[2] = static_cast<png_byte>((pixel & 0x001F) << 3);
    }
}

// Rows of 24 and 32 bits go to libpng as they are stored, blue first, and
// it drops the fourth byte; 16-bit rows are converted into the buffer.
const png_byte* PngRow(std::span<const std::uint8_t> stored, std::int32_t bits, std::vector<png_byte>& buffer)
{
    if (bits != 16)
        return stored.data();
    ToRgb(stored.data(), buffer.data(), buffer.size() / 3);
    return buffer.data();
}

void WritePngBytes(png_structp png, png_bytep bytes, png_size_t count)
{
    static_cast<DesktopOutStream*>(png_get_io_ptr(png))->WriteBytes(bytes, count);
}

void FlushPngBytes(png_structp) {}

// libpng reports an error by a longjmp back to the setjmp here, so this
// frame holds nothing that would need destroying or that changes after it.
bool WritePngImage(png_structp png, png_infop info, const SectionCopy& pixels, DesktopOutStream& out,
                   std::vector<png_byte>& row)
{
    const BITMAPINFOHEADER& header = pixels.Header();
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &out, WritePngBytes, FlushPngBytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(header.biWidth), static_cast<png_uint_32>(header.biHeight), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (header.biBitCount != 16)
        png_set_bgr(png);
    if (header.biBitCount == 32)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (std::int32_t y = 0; y < header.biHeight; ++y)
        png_write_row(png, PngRow(pixels.TopDownRow(y), header.biBitCount, row));
    png_write_end(png, nullptr);
    return true;
}

// An 8-bit RGB, non-interlaced PNG of the section, top row first.
bool WritePng(const SectionCopy& pixels, DesktopOutStream& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(pixels.Header().biWidth) * 3);
    const bool written = WritePngImage(png, info, pixels, out, row);
    png_destroy_write_struct(&png, &info);
    return written && !out.Failed();
}

bool WriteBMP(const SectionCopy& pixels, const std::string& path)
{
    const std::vector<std::uint8_t> headers = MakeHeaders(pixels.Layout(), pixels.Header());
    return WriteWholeFile(Utf8ToUtf16(path), [&](DesktopOutStream& out) {
        out.WriteBytes(headers.data(), headers.size());
        out.WriteBytes(pixels.Bits().data(), pixels.Bits().size());
    });
}

bool WritePNG(const SectionCopy& pixels, const std::string& path)
{
    return WriteFileReplacing(Utf8ToUtf16(path), [&pixels](const std::u16string& temporary) {
        FileOutStream out(temporary);
        return out.IsOpen() && WritePng(pixels, out) && out.Close();
    });
}

} // namespace

BitmapFormatError::BitmapFormatError(std::u16string message)
    : std::runtime_error(Utf16ToUtf8(message)), message_(std::move(message))
{
}

std::int32_t BitmapSurface::OutputDepth()
{
    // A surface too large (or of no size) has no bitmap of its own.
    if (!bitmap_)
        return 0;
    BITMAP description{};
    const HGDIOBJ current = GetCurrentObject(dc_, OBJ_BITMAP);
    if (!current || GetObjectW(current, sizeof description, &description) == 0)
        return 0;
    if (description.bmBitsPixel != 16 && description.bmBitsPixel != 32)
        throw BitmapFormatError(kPalettized);
    return bitsPerPixel_ == 24 ? 24 : description.bmBitsPixel;
}

bool BitmapSurface::SaveAsBMP(const std::string& path) { return SaveImages(path, {}); }

bool BitmapSurface::SaveAsPNG(const std::string& path) { return SaveImages({}, path); }

bool BitmapSurface::SaveImages(const std::string& bmpPath, const std::string& pngPath)
{
    const std::int32_t depth = OutputDepth();
    if (depth == 0 || width_ <= 0 || height_ <= 0)
        return false;
    const SectionCopy pixels(dc_, depth, width_, height_);
    if (!pixels.Made())
        return false;
    return (bmpPath.empty() || WriteBMP(pixels, bmpPath)) && (pngPath.empty() || WritePNG(pixels, pngPath));
}

std::int32_t PageImageHeight(std::int32_t width, double formWidth, double formHeight)
{
    if (width <= 0 || !(formWidth > 0.0) || !(formHeight > 0.0))
        return 0;
    const double height = std::ceil(formHeight * (width / formWidth));
    if (!(height >= 1.0 && height <= std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int32_t>(height);
}
