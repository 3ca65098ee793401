/*
 * Converts the block's narrow name to wide text on each call.
 */
#include "data/IconLibraryEntry.h"

#include "geometry/StringConversions.h"

std::u16string IconLibraryEntry::Name() const
{
    std::u16string name;
    NarrowToWide(name, block.header.blockName.Text());
    return name;
}
