// Where the keypad's key pictures come from: bitmaps looked up by id, as
// the module's resources would give them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi.h"

class KeyboardLayout;

class KeyBitmapSource {
public:
    virtual ~KeyBitmapSource() = default;
    // A new bitmap the caller deletes; null when there is none with that id.
    virtual HBITMAP LoadKeyBitmap(std::int32_t id) = 0;
};

// The keypad's artwork, drawn on demand: each key a tile of its size in its
// layout's colours with its label; pressed keys with the colours swapped.
// The Custom Layout's pictures are grey-scale masks (black face, white label).
class GeneratedKeyBitmaps : public KeyBitmapSource {
public:
    explicit GeneratedKeyBitmaps(const std::vector<std::unique_ptr<KeyboardLayout>>& layouts);
    HBITMAP LoadKeyBitmap(std::int32_t id) override;

    // The colour of a key's face in a layout's artwork, up and down.
    static COLORREF FaceColor(const std::u16string& layoutName, bool pressed);
    static COLORREF LabelColor(const std::u16string& layoutName, bool pressed);

private:
    struct Picture {
        std::int32_t width;
        std::int32_t height;
        COLORREF face;
        COLORREF label;
        std::u16string text;
        bool arrow;
    };
    std::map<std::int32_t, Picture> pictures;
};
