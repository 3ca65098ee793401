/*
 * Builds the six layouts from a single key table. Each constructor passes Build a name, the first
 * id of its bitmap block and a choice of offset column; Build sets the style and turns every table
 * row into a key owned by the layout's collection. The grey-scale layout then takes its two
 * colours from the registry, storing defaults when none can be read. Keys gives other code
 * borrowed pointers in the order of the table.
 */
#include "keypadcore/KeyboardLayout.h"

#include "keypadcore/LayoutRegistry.h"

namespace {

using namespace Entities;

constexpr std::int32_t VkBack = 8;
constexpr std::int32_t VkTab = 9;
constexpr std::int32_t VkControl = 17;
constexpr std::int32_t VkEscape = 27;
constexpr std::int32_t VkPrior = 33;
constexpr std::int32_t VkNext = 34;
constexpr std::int32_t VkEnd = 35;
constexpr std::int32_t VkHome = 36;
constexpr std::int32_t VkLeft = 37;
constexpr std::int32_t VkUp = 38;
constexpr std::int32_t VkRight = 39;
constexpr std::int32_t VkDown = 40;
constexpr std::int32_t VkInsert = 45;
constexpr std::int32_t VkDelete = 46;
constexpr std::int32_t VkDecimal = 110;
constexpr std::int32_t VkF = 70;

struct KeyRow {
    // When this is set the key is added as a text key, even if the row also has a virtual key
    // code.
    char16_t character; // 0 for a virtual key
    std::int32_t virtualKeyCode;
    std::int32_t x, y, width, height;
    std::int32_t behaviour;
    // Position of the normal picture within the layout's bitmap block, counted from 0 to 36.
    std::int32_t offset;
    // The same position for the Custom Layout, whose block is ordered differently: Ctrl is 23 in
    // the other blocks but 16 there.
    std::int32_t customOffset;
    std::int32_t special;
};

// The one key table of every layout, in layout order.
constexpr KeyRow KeyTable[KeysPerLayout] = {
    {u'7', 0, 0, 0, 23, 20, BehaviourClick, 0, 0, SpecialNone},
    {u'8', 0, 23, 0, 23, 20, BehaviourClick, 1, 1, SpecialNone},
    {u'9', 0, 46, 0, 23, 20, BehaviourClick, 2, 2, SpecialNone},
    {u'4', 0, 0, 20, 23, 20, BehaviourClick, 10, 10, SpecialNone},
    {u'5', 0, 23, 20, 23, 20, BehaviourClick, 11, 11, SpecialNone},
    {u'6', 0, 46, 20, 23, 20, BehaviourClick, 12, 12, SpecialNone},
    {u'1', 0, 0, 40, 23, 20, BehaviourClick, 20, 21, SpecialNone},
    {u'2', 0, 23, 40, 23, 20, BehaviourClick, 21, 22, SpecialNone},
    {u'3', 0, 46, 40, 23, 20, BehaviourClick, 22, 23, SpecialNone},
    {u'0', 0, 0, 60, 23, 20, BehaviourClick, 28, 28, SpecialNone},
    {u'.', VkDecimal, 23, 60, 23, 20, BehaviourClick, 29, 29, SpecialNone},
    {u'x', 0, 46, 60, 23, 20, BehaviourClick, 30, 30, SpecialNone},
    {0, VkHome, 69, 0, 14, 20, BehaviourImmediate, 3, 3, SpecialNone},
    {0, VkUp, 83, 0, 35, 20, BehaviourImmediate, 4, 4, SpecialNone},
    {0, VkPrior, 118, 0, 14, 20, BehaviourImmediate, 5, 5, SpecialNone},
    {0, VkLeft, 69, 20, 17, 40, BehaviourImmediate, 13, 13, SpecialNone},
    {0, VkInsert, 86, 20, 29, 12, BehaviourClick, 14, 14, SpecialNone},
    {u'J', 0, 86, 32, 29, 16, BehaviourClick, 19, 20, SpecialNone},
    {0, VkDelete, 86, 48, 29, 12, BehaviourClick, 27, 27, SpecialNone},
    {0, VkRight, 115, 20, 17, 40, BehaviourImmediate, 15, 15, SpecialNone},
    {0, VkEnd, 69, 60, 14, 20, BehaviourImmediate, 31, 31, SpecialNone},
    {0, VkDown, 83, 60, 35, 20, BehaviourImmediate, 32, 32, SpecialNone},
    {0, VkNext, 118, 60, 14, 20, BehaviourImmediate, 33, 33, SpecialNone},
    {0, VkBack, 132, 0, 32, 20, BehaviourClick, 6, 6, SpecialNone},
    {0, VkEscape, 164, 0, 24, 20, BehaviourClick, 7, 7, SpecialNone},
    {u'\r', 0, 132, 20, 56, 20, BehaviourClick, 16, 24, SpecialNone},
    {0, VkControl, 132, 40, 32, 20, BehaviourLatching, 23, 16, SpecialNone},
    {u'S', 0, 164, 40, 24, 20, BehaviourClick, 24, 17, SpecialNone},
    {u'D', 0, 132, 60, 56, 20, BehaviourClick, 34, 34, SpecialNone},
    {u'T', 0, 192, 0, 23, 20, BehaviourClick, 8, 18, SpecialNone},
    {0, VkTab, 215, 0, 23, 20, BehaviourClick, 9, 9, SpecialNone},
    {u'I', 0, 192, 20, 23, 20, BehaviourClick, 17, 19, SpecialNone},
    {u'C', 0, 215, 20, 23, 20, BehaviourClick, 18, 8, SpecialNone},
    {u'M', 0, 192, 40, 23, 20, BehaviourClick, 25, 25, SpecialNone},
    {u'R', 0, 215, 40, 23, 20, BehaviourClick, 26, 26, SpecialNone},
    {u'A', 0, 192, 60, 23, 20, BehaviourClick, 35, 35, SpecialNone},
    {u'F', VkF, 215, 60, 23, 20, BehaviourLatching, 36, 36, SpecialHostLatch},
};

// Black background in the first four bytes, white foreground in the last four.
const LayoutColorBytes DefaultCustomColors = {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00};

} // namespace

void KeyboardStyle::Assign(const KeyboardStyle& other)
{
    width = other.width;
    height = other.height;
    panelColor = other.panelColor;
    recolourable = other.recolourable;
    foreground = other.foreground;
    background = other.background;
    designDensity = other.designDensity;
}

void KeyboardLayout::Assign(const KeyboardLayout& other)
{
    keys.Assign(other.keys);
    style.Assign(other.style);
    name = other.name;
}

// The collection creates and owns the key, so the caller must not delete the result. It is null
// when the collection creates no entity. Behaviour and code are set to plain click values here,
// and Build overrides them afterwards where a row asks for something else.
Entities::Key* KeyboardLayout::AddTextKey(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                          std::int32_t normalBitmapId, std::int32_t pressedBitmapId,
                                          const std::u16string& text)
{
    auto* key = static_cast<Key*>(keys.CreateEntity(EntityKey));
    if (!key)
        return nullptr;
    key->x = x;
    key->y = y;
    key->width = width;
    key->height = height;
    key->normalBitmapId = normalBitmapId;
    key->pressedBitmapId = pressedBitmapId;
    key->text = text;
    key->behaviour = BehaviourClick;
    key->virtualKeyCode = 0;
    return key;
}

// Goes through AddTextKey with empty text and then sets the code, so both kinds of key get their
// place and bitmaps in the same way.
Entities::Key* KeyboardLayout::AddVirtualKey(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                             std::int32_t normalBitmapId, std::int32_t pressedBitmapId,
                                             std::int32_t virtualKeyCode)
{
    Key* key = AddTextKey(x, y, width, height, normalBitmapId, pressedBitmapId, std::u16string());
    if (key)
        key->virtualKeyCode = virtualKeyCode;
    return key;
}

std::vector<Entities::Key*> KeyboardLayout::Keys() const
{
    std::vector<Key*> result;
    result.reserve(keys.Items().size());
    // The tag check is what makes the downcast valid. The pointers are borrowed from the
    // collection and do not outlive its entities.
    for (const std::unique_ptr<Entity>& entity : keys.Items())
        if (entity->entityType == EntityKey)
            result.push_back(static_cast<Key*>(entity.get()));
    return result;
}

void KeyboardLayout::SetColors(const LayoutColorBytes& bytes)
{
    // Background comes first in the stored bytes. The fourth byte of each half is skipped by
    // StoredColor.
    style.background = StoredColor(bytes.data());
    style.foreground = StoredColor(bytes.data() + 4);
}

// Runs once per layout, from its constructor, because it appends keys and does not remove earlier
// ones. The name is set here, so anything that looks settings up by name has to come after this
// call.
void KeyboardLayout::Build(const std::u16string& layoutName, std::int32_t firstBitmapId, bool customOrder)
{
    name = layoutName;
    style.width = 240;
    style.height = 80;
    style.panelColor = 0xC0C0C0;
    style.designDensity = 96;
    for (const KeyRow& row : KeyTable) {
        // For the key 1, the Black Layout gives 292 + 20 = 312 and pressed 312 + 37 = 349; the
        // Custom Layout gives 218 + 21 = 239 and pressed 276.
        const std::int32_t normal = firstBitmapId + (customOrder ? row.customOffset : row.offset);
        const std::int32_t pressed = normal + KeysPerLayout;
        Key* key = row.character ? AddTextKey(row.x, row.y, row.width, row.height, normal, pressed,
                                              std::u16string(1, row.character))
                                 : AddVirtualKey(row.x, row.y, row.width, row.height, normal, pressed,
                                                 row.virtualKeyCode);
        key->behaviour = row.behaviour;
        // The decimal point and F rows have both a character and a code. AddTextKey left the code
        // at 0, so it is filled in here.
        if (row.character && row.virtualKeyCode)
            key->virtualKeyCode = row.virtualKeyCode;
        if (row.special != SpecialNone) {
            SpecialKeyProcesser special;
            special.specialKind = row.special;
            key->special.Assign(special);
        }
    }
}

// Each block holds 37 normal and 37 pressed pictures, 74 ids in all, so the next one starts at 292
// + 74 = 366. A further key in the table would need larger blocks, or the ids of neighbouring
// layouts would collide.
BlackLayout::BlackLayout() { Build(u"Black Layout", 292, false); }
BlueLayout::BlueLayout() { Build(u"Blue Layout", 366, false); }
GreenLayout::GreenLayout() { Build(u"Hummer Green Layout", 440, false); }
MaroonLayout::MaroonLayout() { Build(u"Maroon Layout", 514, false); }
YellowLayout::YellowLayout() { Build(u"Yellow Layout", 588, false); }

GreyScaleLayout::GreyScaleLayout()
{
    Build(u"Custom Layout", 218, true);
    LayoutColorBytes stored{};
    // Build must have run already, because the colours are stored under the layout's name. A
    // stored value of the wrong type or size also counts as unreadable and is replaced by the
    // defaults. A failed write is ignored: the layout still uses the defaults in memory.
    if (!ReadLayoutColors(name, stored)) {
        stored = DefaultCustomColors;
        WriteLayoutColors(name, stored);
    }
    style.recolourable = true;
    SetColors(stored);
}

std::vector<std::unique_ptr<KeyboardLayout>> BuildKeyboardLayouts()
{
    std::vector<std::unique_ptr<KeyboardLayout>> layouts;
    // The objects are held by base pointer, and the virtual destructor of KeyboardLayout lets them
    // be destroyed through it.
    layouts.push_back(std::make_unique<BlackLayout>());
    layouts.push_back(std::make_unique<BlueLayout>());
    layouts.push_back(std::make_unique<GreenLayout>());
    layouts.push_back(std::make_unique<GreyScaleLayout>());
    layouts.push_back(std::make_unique<MaroonLayout>());
    layouts.push_back(std::make_unique<YellowLayout>());
    return layouts;
}

COLORREF StoredColor(const std::uint8_t* bytes)
{
    // Bytes FF CC 00 give 0x00CCFF, the same as RGB(255, 204, 0). At least three bytes must be
    // readable. The casts widen each byte before it is shifted.
    return static_cast<COLORREF>(bytes[0]) | static_cast<COLORREF>(bytes[1]) << 8 |
           static_cast<COLORREF>(bytes[2]) << 16;
}
