// One entry of the symbol catalogue: a symbol block and the file it came
// from. The symbol dialog and the drawing view own and delete the copies
// the catalogue hands out.
#pragma once

#include <string>

#include "formats/DesktopBlock.h"

struct IconLibraryEntry {
    // Full device path of the symbol file.
    std::u16string path;
    // A copy of the block; its name is the symbol's name.
    VNF_OBJECT_TG_BLOCK_OBJECT block;

    // The block name, byte for byte as wide text.
    std::u16string Name() const;
};
