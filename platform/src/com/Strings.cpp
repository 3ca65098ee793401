// Task memory and BSTRs.
#include "platform/com.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

using Prefix = std::uint32_t;

// Allocates task memory and BSTRs, the latter as one block: a 32-bit byte length, the characters,
// and a terminator. A BSTR points at the characters, so freeing and measuring step back to the
// prefix through PrefixOf. Null is accepted as an empty string by the length functions and ignored
// by SysFreeString.
Prefix* PrefixOf(BSTR text)
{
    return reinterpret_cast<Prefix*>(reinterpret_cast<BYTE*>(text) - sizeof(Prefix));
}

}  // namespace

void* CoTaskMemAlloc(std::size_t size)
{
    // A request for zero bytes still gets a real block, so null always means failure.
    return std::malloc(size == 0 ? 1 : size);
}

void CoTaskMemFree(void* block)
{
    std::free(block);
}

BSTR SysAllocString(LPCOLESTR text)
{
    if (text == nullptr) {
        return nullptr;
    }
    UINT length = 0;
    while (text[length] != u'\0') {
        ++length;
    }
    return SysAllocStringLen(text, length);
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    // The byte length must fit its 32-bit prefix.
    if (length > (std::numeric_limits<Prefix>::max() - sizeof(Prefix)) / sizeof(OLECHAR) - 1) {
        return nullptr;
    }
    // Three characters take 6 bytes: the block is 4 + 6 + 2 = 12 bytes long and its prefix holds
    // 6, without the terminator.
    std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(sizeof(Prefix) + bytes + sizeof(OLECHAR)));
    if (block == nullptr) {
        return nullptr;
    }
    Prefix prefix = static_cast<Prefix>(bytes);
    std::memcpy(block, &prefix, sizeof prefix);
    auto* characters = reinterpret_cast<OLECHAR*>(block + sizeof(Prefix));
    if (text) {
        std::memcpy(characters, text, bytes);
    } else {
        // Without source text the caller gets a zeroed buffer to fill in.
        std::memset(characters, 0, bytes);
    }
    characters[length] = u'\0';
    return characters;
}

void SysFreeString(BSTR text)
{
    if (text) {
        CoTaskMemFree(PrefixOf(text));
    }
}

UINT SysStringByteLen(BSTR text)
{
    if (text == nullptr) {
        return 0;
    }
    Prefix prefix;
    std::memcpy(&prefix, PrefixOf(text), sizeof prefix);
    return prefix;
}

UINT SysStringLen(BSTR text)
{
    return SysStringByteLen(text) / sizeof(OLECHAR);
}
