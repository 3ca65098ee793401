// Keyboard layouts: the keys of the 240 x 80 keypad, the panel's style and
// the six layouts, which share one key table and differ in name, bitmaps
// and (for the Custom Layout) colours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "keypadcore/Entities.h"
#include "keypadcore/LayoutRegistry.h"
#include "platform/types.h"

class KeyboardStyle {
public:
    virtual ~KeyboardStyle() = default;
    virtual void Assign(const KeyboardStyle& other);

    std::int32_t width = 0;
    std::int32_t height = 0;
    COLORREF panelColor = 0;
    bool recolourable = false;
    COLORREF foreground = 0;
    COLORREF background = 0;
    std::int32_t designDensity = 0;
};

class KeyboardLayout {
public:
    KeyboardLayout() = default;
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;
    virtual ~KeyboardLayout() = default;

    virtual void Assign(const KeyboardLayout& other);

    Entities::Key* AddTextKey(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                              std::int32_t normalBitmapId, std::int32_t pressedBitmapId, const std::u16string& text);
    Entities::Key* AddVirtualKey(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                 std::int32_t normalBitmapId, std::int32_t pressedBitmapId, std::int32_t virtualKeyCode);

    // The keys in layout order (every entity of the collection is a key).
    std::vector<Entities::Key*> Keys() const;
    // Sets both colours of a recolourable layout from its stored bytes.
    void SetColors(const LayoutColorBytes& bytes);

    Entities::EntityCollection keys;
    KeyboardStyle style;
    std::u16string name;

protected:
    // Fills the name, the style and the 37 keys with bitmaps from the block
    // starting at firstBitmapId; the Custom Layout orders its block its own way.
    void Build(const std::u16string& layoutName, std::int32_t firstBitmapId, bool customOrder);
};

// Keys per layout; a key's pressed bitmap follows its normal one by this many.
constexpr std::int32_t KeysPerLayout = 37;

class BlackLayout : public KeyboardLayout {
public:
    BlackLayout();
};

class BlueLayout : public KeyboardLayout {
public:
    BlueLayout();
};

class GreenLayout : public KeyboardLayout {
public:
    GreenLayout();
};

// "Custom Layout": grey-scale bitmaps tinted with colours kept in the registry.
class GreyScaleLayout : public KeyboardLayout {
public:
    GreyScaleLayout();
};

class MaroonLayout : public KeyboardLayout {
public:
    MaroonLayout();
};

class YellowLayout : public KeyboardLayout {
public:
    YellowLayout();
};

// The six layouts in their fixed order.
std::vector<std::unique_ptr<KeyboardLayout>> BuildKeyboardLayouts();

// A colour as stored: the low three bytes; a stored high byte is not a colour.
COLORREF StoredColor(const std::uint8_t* bytes);
