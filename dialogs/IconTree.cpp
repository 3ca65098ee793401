#include "dialogs/IconTree.h"

#include <unordered_map>
#include <unordered_set>

#include "data/IconFolder.h"

namespace {

// What a folder already shows, kept while the tree is built so that each
// entry finds its place without walking its siblings.
struct FolderIndex {
    std::unordered_map<std::u16string, IconTreeNode*> folders;
    std::unordered_set<std::u16string> symbolNames;
};

using TreeIndex = std::unordered_map<const IconTreeNode*, FolderIndex>;

// The folder that holds the file of the relative path, made as needed; the
// file name itself adds no level.
IconTreeNode& FindOrAddFolder(IconTreeNode& root, std::u16string_view relativePath, TreeIndex& index)
{
    IconTreeNode* node = &root;
    for (std::size_t slash = relativePath.find(u'\\'); slash != std::u16string_view::npos;
         slash = relativePath.find(u'\\')) {
        std::u16string name(relativePath.substr(0, slash));
        relativePath.remove_prefix(slash + 1);
        IconTreeNode*& child = index[node].folders[name];
        if (!child) {
            node->children.push_back(std::make_unique<IconTreeNode>(std::move(name)));
            child = node->children.back().get();
        }
        node = child;
    }
    return *node;
}

} // namespace

std::unique_ptr<IconTreeNode> BuildIconTree(const IconFolder& catalogue)
{
    auto root = std::make_unique<IconTreeNode>(u"", TVI_ROOT);
    const std::u16string prefix = catalogue.Folder() + u"\\";
    TreeIndex index;
    for (const IconLibraryEntry& entry : catalogue.Entries()) {
        const std::size_t at = entry.path.find(prefix);
        if (at == std::u16string::npos)
            continue;
        IconTreeNode& folder =
            FindOrAddFolder(*root, std::u16string_view(entry.path).substr(at + prefix.size()), index);
        std::u16string name = entry.Name();
        if (index[&folder].symbolNames.insert(name).second)
            folder.symbols.push_back(IconTreeSymbol{nullptr, entry, std::move(name)});
    }
    return root;
}
