/*
 * Looks resources up by number and by text, and checks what the finding and loading calls return.
 * The block below gives Velumar.exe a small bitmap and a piece of data, which the tests reach by
 * passing nullptr as the module. The numbered menu, strings, accelerators and icon are the
 * program's own, so changing those changes what is expected here.
 */
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/process.h"
#include "platform/resources.h"

VEL_RESOURCES(u"Velumar.exe")
{
    // Each character of a row is one pixel, coloured by the legend: '#' is red and '.' is white.
    // The picture is 3 wide and 4 high, and the pixel checks below rely on this layout.
    module.Bitmap(u"NarrowBmp", BITMAPTEMPLATE{{{u'.', RGB(255, 255, 255)}, {u'#', RGB(255, 0, 0)}},
                                               {u"#..", u".#.", u"..#", u"..."}});
    module.Data(u"CEUX", u"HI_RES_AWARE", {1, 0});
}

TEST(ResourcesTest, TheProgramsMenuStringsAndAcceleratorsAreFoundByNumber)
{
    HRSRC menu = FindResourceW(nullptr, MAKEINTRESOURCEW(101), RT_MENU);
    ASSERT_NE(menu, nullptr);
    // A locked menu is a tree of items in memory, not packed bytes, so it can be walked by index.
    const auto* tree = static_cast<const MENUTEMPLATE*>(LockResource(LoadResource(nullptr, menu)));
    ASSERT_EQ(tree->items.size(), 4u);
    EXPECT_EQ(std::u16string(tree->items[1].items[6].items[2].text), u"Types");
    EXPECT_EQ(tree->items[1].items[6].items[2].flags, MF_GRAYED);

    WCHAR text[8];
    // The result counts characters without the terminator.
    EXPECT_EQ(LoadStringW(nullptr, 40502, text, 8), 4);
    EXPECT_EQ(std::u16string(text), u"File");
    EXPECT_EQ(LoadStringW(nullptr, 40505, text, 3), 2); // cut to the buffer
    EXPECT_EQ(std::u16string(text), u"Vi");
    LPCWSTR own = nullptr;
    // With a length of 0 the buffer argument is taken as the address of a pointer, which is set to
    // the stored string itself. Only the returned length says where that string ends.
    EXPECT_EQ(LoadStringW(nullptr, 40504, reinterpret_cast<LPWSTR>(&own), 0), 4);
    EXPECT_EQ(std::u16string(own, 4), u"Draw");
    // An unknown number returns 0 and also empties the buffer, which still held "Vi".
    EXPECT_EQ(LoadStringW(nullptr, 1, text, 8), 0);
    EXPECT_EQ(text[0], u'\0');

    HRSRC table = FindResourceW(nullptr, MAKEINTRESOURCEW(2), RT_ACCELERATOR);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, table), 5 * sizeof(ACCEL));
    HACCEL accelerators = LoadAcceleratorsW(GetModuleHandleW(u"velumar.exe"), MAKEINTRESOURCEW(2));
    ASSERT_NE(accelerators, nullptr);
    EXPECT_TRUE(DestroyAcceleratorTable(accelerators));
}

TEST(ResourcesTest, NamesAndTypesByTextIgnoreCase)
{
    // The name comes before the type, and both are in another case than they were registered in.
    HRSRC marker = FindResourceW(nullptr, u"hi_res_aware", u"ceux");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, marker), 2u);
    EXPECT_EQ(static_cast<const BYTE*>(LockResource(LoadResource(nullptr, marker)))[0], 1);

    HBITMAP bitmap = LoadBitmapW(nullptr, u"narrowbmp");
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    // Pixels are read through a device context, so the bitmap is selected into one. The previous
    // bitmap goes back before the clean-up, because a bitmap cannot be deleted while it is
    // selected.
    HGDIOBJ previous = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 3), RGB(255, 255, 255));
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);

    // Number 101 exists as a menu, but the type is part of the search, so asking for a dialog
    // finds nothing.
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(101), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // Another module's resources are its own.
    const HMODULE library = RegisterModule(u"Velmarkkeys.dll", u"1.0", ModuleKind::Library);
    // The search must not fall back to the program's resources when the library has none.
    EXPECT_EQ(FindResourceW(library, u"HI_RES_AWARE", u"CEUX"), nullptr);
}

TEST(ResourcesTest, TheProgramsIconIsOneHandleForEveryLoad)
{
    // Loads share one handle, whether the module is given as nullptr or by handle, so the test
    // does not destroy it.
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(102));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconW(GetModuleHandleW(u"Velumar.exe"), MAKEINTRESOURCEW(102)), icon);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(9999)), nullptr);
    HRSRC picture = FindResourceW(nullptr, MAKEINTRESOURCEW(102), RT_ICON);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(static_cast<const BITMAPTEMPLATE*>(LockResource(LoadResource(nullptr, picture)))->rows.size(), 16u);
}
