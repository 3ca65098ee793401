// The symbols a new installation ships: the built-in favourites, each in the
// file the favourites name below the "Icons" folder.
#pragma once

#include <string>
#include <vector>

#include "tools/symbols/SymbolDrawing.h"

struct ShippedSymbol {
    // Below "Icons", with "/" between folder and file.
    std::string path;
    SymbolDrawing drawing;
};

std::vector<ShippedSymbol> ShippedSymbols();
