// The calculations view's lines as text, one per row: two blanks of indent
// per level, "[+] " before a line that is expanded. The same rendering for
// the model's lines and for a tree view's items.
#pragma once

#include <iostream>
#include <string>
#include <vector>

#include "dialogs/CalculationInformation.h"
#include "platform/controls.h"
#include "platform/strings.h"

inline std::string Utf8(const std::u16string& text)
{
    return Utf16ToUtf8(text);
}

inline std::u16string RenderedLine(std::size_t depth, bool expanded, const std::u16string& text)
{
    return std::u16string(2 * depth, u' ') + (expanded ? u"[+] " : u"") + text;
}

inline std::vector<std::u16string> RenderLines(const std::vector<CalculationLine>& lines)
{
    std::vector<std::size_t> depths;
    std::vector<std::u16string> out;
    for (const CalculationLine& line : lines) {
        const std::size_t depth = line.parent < 0 ? 0 : depths[static_cast<std::size_t>(line.parent)] + 1;
        depths.push_back(depth);
        out.push_back(RenderedLine(depth, line.expanded, line.text));
    }
    return out;
}

// Every item of the tree, depth first.
inline void RenderTree(HWND tree, HTREEITEM first, std::size_t depth, std::vector<std::u16string>& out)
{
    for (HTREEITEM item = first; item;
         item = reinterpret_cast<HTREEITEM>(
             SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        WCHAR text[256] = {};
        TVITEMW data{};
        data.mask = TVIF_TEXT | TVIF_STATE;
        data.hItem = item;
        data.stateMask = TVIS_EXPANDED;
        data.pszText = text;
        data.cchTextMax = 256;
        SendMessageW(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&data));
        out.push_back(RenderedLine(depth, (data.state & TVIS_EXPANDED) != 0, text));
        RenderTree(tree,
                   reinterpret_cast<HTREEITEM>(
                       SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))),
                   depth + 1, out);
    }
}

inline std::vector<std::u16string> RenderTree(HWND tree)
{
    std::vector<std::u16string> out;
    RenderTree(tree, reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0, out);
    return out;
}
