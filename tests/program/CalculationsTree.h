// The calculations view's tree as the running program shows it and as the
// same tree made in this process shows it: the view's template run here
// with the rows put in, or the view itself over a document read here, its
// tree's picture compared pixel by pixel with the program's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "tests/program/ProgramDriver.h"

namespace calculations {

constexpr WORD ViewCommand = 40042;
constexpr WORD Template = 142;
constexpr int Tree = 1172;
constexpr RECT WorkArea{0, 26, 240, 294};

// A row of the tree: a leaf, or an item whose children are shown or hidden;
// the row the keys went to is selected.
enum class Row { Leaf, Open, Closed };
struct TreeLine {
    std::size_t depth;
    std::u16string text;
    Row row;
    bool selected = false;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
};

// The children of a closed row are not needed: its button stands for them.
inline INT_PTR FillTree(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    SHINITDLGINFO shell{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    SHInitDialog(&shell);
    HWND tree = GetDlgItem(dialog, Tree);
    std::vector<HTREEITEM> parents;
    std::vector<HTREEITEM> expanded;
    HTREEITEM selected = nullptr;
    for (const TreeLine& line : *reinterpret_cast<const std::vector<TreeLine>*>(lParam)) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = line.depth == 0 ? TVI_ROOT : parents[line.depth - 1];
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
        insert.item.pszText = const_cast<LPWSTR>(line.text.c_str());
        insert.item.cChildren = line.row == Row::Closed ? 1 : 0;
        auto* item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
        parents.resize(line.depth);
        parents.push_back(item);
        if (line.row == Row::Open)
            expanded.push_back(item);
        if (line.selected)
            selected = item;
    }
    for (HTREEITEM item : expanded)
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    if (selected)
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selected));
    return TRUE;
}

// The tree of the view that the function opens in this process, as it
// shows once its dialog has served what was waiting; the dialog is ended.
inline Picture TreePicture(const std::function<void()>& open)
{
    Picture picture;
    const ModalScript previous = SetModalScript([&](HWND dialog) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        HWND tree = GetDlgItem(dialog, Tree);
        RECT rect{};
        GetWindowRect(tree, &rect);
        picture.width = rect.right - rect.left;
        picture.height = rect.bottom - rect.top;
        HBITMAP shot = CaptureWindow(tree);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ before = SelectObject(dc, shot);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.pixels.push_back(GetPixel(dc, x, y));
        SelectObject(dc, before);
        DeleteDC(dc);
        DeleteObject(shot);
        EndDialog(dialog, IDOK);
    });
    open();
    SetModalScript(previous);
    return picture;
}

inline Picture ExpectedTree(const std::vector<TreeLine>& rows)
{
    return TreePicture([&rows] {
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(Template), nullptr, FillTree,
                        reinterpret_cast<LPARAM>(&rows));
    });
}

// How many pixels of the window's rectangle on the screen differ from the
// picture (all of them when the sizes differ).
inline int Differences(const Snapshot& shot, const ProbeWindow& window, const Picture& expected)
{
    const int width = window.rect.right - window.rect.left;
    const int height = window.rect.bottom - window.rect.top;
    if (width != expected.width || height != expected.height)
        return width * height;
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differing += shot.Pixel(window.rect.left + x, window.rect.top + y) !=
                         expected.pixels[static_cast<std::size_t>(y * width + x)];
    return differing;
}

} // namespace calculations
