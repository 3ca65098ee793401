// The Symbols browser: every symbol of the catalogue in a tree of its
// folders, one to pick for placing, and check boxes that mark favourites.
// The favourites are saved whichever button closes it.
#pragma once

#include <cstdint>
#include <memory>

#include "dialogs/IconTree.h"
#include "windowframework/DefaultWindowClass.h"

class IconFavorites;
class IconFolder;
class VNF_OBJECT_TG_BLOCK_OBJECT;
class WORLD;

class IconsWindow : public DefaultWindowClass {
public:
    static constexpr WORD Template = 138;
    static constexpr WORD StateImagesBitmap = 140;
    static constexpr int TreeControl = 1164;

    // Loads the catalogue when it is not loaded yet, and builds the tree
    // the first time in the run; later browsers show that same tree.
    IconsWindow(IconFolder* catalogue, IconFavorites* favourites, LPCWSTR caption = u"Symbols");
    ~IconsWindow() override;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;

    // A symbol (not a folder) was the last item selected.
    virtual bool HasSelection() const { return chosenFlag != 0; }
    // A new copy of the chosen symbol for the document, in metres for a
    // metric sketch. Only after WasAccepted and HasSelection.
    virtual std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> CreateSelectedSymbol(WORLD* world) const;
    virtual bool WasAccepted() const { return accepted; }

private:
    void BuildTree();
    void FillTree(HWND hwnd);
    void FillNode(HWND tree, IconTreeNode& node);
    void SelectionChanged(HTREEITEM caret);
    void Notify(HWND hwnd, const NMHDR& header);
    void ToggleAt(HWND tree);
    void Toggle(HWND tree, HTREEITEM item);
    void SetBelow(HWND tree, const IconTreeNode& node, bool favourite);
    LRESULT Command(HWND hwnd, int id);

    IconFavorites* favourites;
    IconFolder* catalogue;
    IconTreeNode* root = nullptr;
    const IconLibraryEntry* chosen = nullptr;
    std::int32_t chosenFlag = 0;
    bool accepted = false;
    bool treeFilled = false;
    HIMAGELIST stateImages = nullptr;
};
