// Bitmaps written as PNG files, for tests and tools.
#include <cstdio>
#include <memory>
#include <vector>

#include <png.h>

#include "GdiObjects.h"

using namespace gdi;

namespace {

// unique_ptr calls this only for a file that was opened, so fclose does not get null.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool WritePng(Bitmap& bitmap, const char* path)
{
    if (!path || bitmap.width <= 0 || bitmap.height <= 0)
        return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "wb"));
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One test covers both failures, as info is null too when png could not be made.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // A temporary, unregistered context without a clip. Building the canvas brings a section's
    // bits into the surface that Row reads.
    DeviceContext reader;
    reader.bitmap = &bitmap;
    Canvas canvas(reader);
    std::vector<png_byte> row(static_cast<std::size_t>(bitmap.width) * 3);
    // libpng reports errors by jumping back here. The file, canvas and row are built before this
    // point, so the return destroys them normally.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint32_t* pixels = bitmap.Row(y);
        for (int x = 0; x < bitmap.width; ++x) {
            // PNG wants red, green, blue: pixel 0x123456 becomes the bytes 12, 34, 56 in
            // hexadecimal.
            row[3 * static_cast<std::size_t>(x)] = static_cast<png_byte>(pixels[x] >> 16);
            row[3 * static_cast<std::size_t>(x) + 1] = static_cast<png_byte>(pixels[x] >> 8);
            row[3 * static_cast<std::size_t>(x) + 2] = static_cast<png_byte>(pixels[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Flushing brings out write errors still held in the buffer, which the closer would ignore.
    return std::fflush(file.get()) == 0;
}

} // namespace

BOOL SaveBitmapAsPng(HBITMAP handle, const char* path)
{
    Bitmap* bitmap = FindAs<Bitmap>(reinterpret_cast<HGDIOBJ>(handle), OBJ_BITMAP);
    return bitmap && WritePng(*bitmap, path) ? TRUE : FALSE;
}

// Saves the whole selected bitmap; the context's clip does not apply.
BOOL SaveBitmapAsPng(HDC handle, const char* path)
{
    DeviceContext* dc = FindDc(handle);
    return dc && WritePng(*dc->bitmap, path) ? TRUE : FALSE;
}
