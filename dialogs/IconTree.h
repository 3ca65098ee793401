// The symbol catalogue as a tree of the folders below "Icons", for the
// Symbols browser. Built once per run; the browser rewrites the tree-view
// handles each time it fills a tree view from it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/IconLibraryEntry.h"
#include "platform/controls.h"

class IconFolder;

class IconTreeItem {
public:
    virtual ~IconTreeItem() = default;
};

struct IconTreeSymbol {
    HTREEITEM handle = nullptr;
    IconLibraryEntry entry;
    // The block's name.
    std::u16string name;
};

// A folder. The root (no name) holds TVI_ROOT.
class IconTreeNode : public IconTreeItem {
public:
    explicit IconTreeNode(std::u16string name, HTREEITEM handle = nullptr)
        : handle(handle), name(std::move(name))
    {
    }

    HTREEITEM handle;
    std::u16string name;
    // Sub-folders in the order first met; owned, at fixed addresses.
    std::vector<std::unique_ptr<IconTreeNode>> children;
    // The symbols whose files lie directly in this folder.
    std::vector<IconTreeSymbol> symbols;
};

// Every entry of the catalogue whose path lies below the catalogue's folder,
// under the folder node of its file (folder names compared exactly); the
// first symbol of a name in a folder is kept, later ones of that name there
// are left out.
std::unique_ptr<IconTreeNode> BuildIconTree(const IconFolder& catalogue);
