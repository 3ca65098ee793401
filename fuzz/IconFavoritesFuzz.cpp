// Feeds arbitrary bytes to the reader of the favourite symbols file. A list
// that is accepted must write back to bytes that read again to the same
// favourites.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/IconFavorites.h"

namespace {

bool Same(const std::vector<IconFavorite>& a, const std::vector<IconFavorite>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const IconFavorite& x, const IconFavorite& y) {
        return x.name == y.name && x.path == y.path;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static IconFavorites& favorites = *new IconFavorites;
    static IconFavorites& again = *new IconFavorites;
    if (favorites.ReadFrom(std::string_view(reinterpret_cast<const char*>(data), size)) != DataFileStatus::Read)
        return 0;
    if (again.ReadFrom(favorites.WriteTo()) != DataFileStatus::Read || !Same(favorites.Favorites(), again.Favorites()))
        __builtin_trap();
    return 0;
}
