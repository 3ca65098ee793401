/*
 * Checks the three layers that keep GDI objects from being made and selected again and again.
 * Style keys compare descriptions by their bytes, the maps hold one object for each description,
 * and the cache selects from the maps into a device context, remembering the last description and
 * the object found there at first. The maps own the objects, so a context must have its initial
 * objects back before the maps are cleared.
 */
#include "shell/GdiObjectCache.h"

#include <gtest/gtest.h>

#include "shell/BitmapSurface.h"

namespace {

LOGPEN Pen(COLORREF colour, LONG width = 1) { return LOGPEN{PS_SOLID, {width, 0}, colour}; }

} // namespace

TEST(GdiStyleKeys, CompareEveryByte)
{
    LOGFONTW font{};
    font.lfHeight = -13;
    // The key holds a copy: the font is changed afterwards and this key must not change with it.
    const FontStore a(font);
    font.lfFaceName[30] = u'x'; // behind the (empty) name's terminator
    const FontStore b(font);
    EXPECT_TRUE(a.IsNotEqual(b));
    // Exactly one of the two orders may hold. An ordered map needs this to tell the keys apart.
    EXPECT_TRUE(a.IsLess(b) != b.IsLess(a));
    EXPECT_TRUE(b.IsEqualRaw(&font));
    EXPECT_FALSE(b.IsNotEqualRaw(&font));

    PenStore key(Pen(RGB(1, 2, 3)));
    LOGPEN other = Pen(RGB(1, 2, 3));
    other.lopnWidth.y = 1;
    EXPECT_TRUE(key.IsNotEqualRaw(&other)) << "the unused width component counts";
    key = other;
    EXPECT_TRUE(key.IsEqualRaw(&other));
    EXPECT_TRUE(PenStore().IsEqual(PenStore(LOGPEN{})));
}

TEST(GdiObjectMaps, OneObjectPerDescription)
{
    GdiObjectMaps maps;
    LOGPEN pen = Pen(RGB(255, 0, 0));
    HPEN first = maps.FindOrCreatePen(pen);
    EXPECT_EQ(maps.FindOrCreatePen(pen), first);
    // GDI ignores this component for a pen's width, but the key compares it, so a second pen that
    // looks the same is made.
    pen.lopnWidth.y = 7;
    HPEN second = maps.FindOrCreatePen(pen);
    EXPECT_NE(second, first);
    EXPECT_EQ(maps.pens.size(), 2u);

    HBRUSH nullBrush = reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    // Styles other than solid, even an unknown number like 77, give the stock null brush, which
    // draws nothing.
    for (UINT style : {BS_NULL, BS_HATCHED, BS_PATTERN, 77u})
        EXPECT_EQ(maps.FindOrCreateBrush(LOGBRUSH{style, RGB(9, 9, 9), 3}), nullBrush) << style;
    HBRUSH solid = maps.FindOrCreateBrush(LOGBRUSH{BS_SOLID, RGB(9, 9, 9), 0});
    LOGBRUSH back{};
    GetObjectW(solid, sizeof back, &back);
    EXPECT_EQ(back.lbColor, RGB(9, 9, 9));

    maps.Clear();
    EXPECT_TRUE(maps.pens.empty());
    // GetObjectType returns 0 for a handle that no longer names an object.
    EXPECT_EQ(GetObjectType(first), 0u) << "cleared objects are deleted";
}

class GdiObjectCacheTest : public testing::Test {
protected:
    GdiObjectCacheTest() : surface(4, 4, RGB(255, 255, 255))
    {
        cache.maps = &maps;
        cache.dc = surface.GetDC();
        originalPen = GetCurrentObject(surface.GetDC(), OBJ_PEN);
    }
    ~GdiObjectCacheTest() override
    {
        // Must come before Clear: a pen or brush still selected into a context can't be deleted.
        cache.RestoreInitialObjects();
        maps.Clear();
    }
    HGDIOBJ Current(UINT kind) { return GetCurrentObject(surface.GetDC(), kind); }

    BitmapSurface surface;
    GdiObjectMaps maps;
    GdiObjectCache cache;
    HGDIOBJ originalPen = nullptr;
};

TEST_F(GdiObjectCacheTest, SelectsOnlyWhenTheDescriptionChanges)
{
    const LOGPEN red = Pen(RGB(255, 0, 0));
    cache.SelectPen(red);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(cache.initialPen), originalPen);
    HGDIOBJ redPen = Current(OBJ_PEN);
    EXPECT_NE(redPen, originalPen);

    // Behind the cache's back: an equal description is not selected again.
    SelectObject(surface.GetDC(), GetStockObject(BLACK_PEN));
    cache.SelectPen(red);
    EXPECT_EQ(Current(OBJ_PEN), GetStockObject(BLACK_PEN));

    LOGPEN widerSecond = red;
    widerSecond.lopnWidth.y = 1;
    cache.SelectPen(widerSecond);
    EXPECT_NE(Current(OBJ_PEN), redPen);
    EXPECT_NE(Current(OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(maps.pens.size(), 2u);
    // The red pen was current when the second one was selected. Had it been taken for the initial
    // object, a restore would leave a cached pen in the context.
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(cache.initialPen), originalPen) << "only the first selection keeps the initial object";
}

TEST_F(GdiObjectCacheTest, RestoreInitialObjectsThenSelectsAgain)
{
    HGDIOBJ originalBrush = Current(OBJ_BRUSH);
    HGDIOBJ originalFont = Current(OBJ_FONT);
    LOGFONTW font{};
    font.lfHeight = -11;
    cache.SelectPen(Pen(RGB(0, 0, 255)));
    cache.SelectBrush(LOGBRUSH{BS_SOLID, RGB(0, 255, 0), 0});
    cache.SelectFont(font);
    HGDIOBJ pen = Current(OBJ_PEN);

    // Puts the three objects back and forgets the remembered descriptions, but leaves the maps
    // alone. The next request for the same pen is thus selected again and finds the same handle.
    cache.RestoreInitialObjects();
    EXPECT_EQ(Current(OBJ_PEN), originalPen);
    EXPECT_EQ(Current(OBJ_BRUSH), originalBrush);
    EXPECT_EQ(Current(OBJ_FONT), originalFont);
    EXPECT_EQ(cache.initialPen, nullptr);

    cache.SelectPen(Pen(RGB(0, 0, 255)));
    EXPECT_EQ(Current(OBJ_PEN), pen) << "the same pen is selected again after a restore";
}

TEST_F(GdiObjectCacheTest, NothingHappensWithoutADeviceContext)
{
    cache.dc = nullptr;
    cache.SelectPen(Pen(RGB(0, 0, 255)));
    EXPECT_EQ(cache.initialPen, nullptr);
    // Without a context the call ends before the maps are asked, so no object is made that nobody
    // would use.
    EXPECT_TRUE(maps.pens.empty());
    // Put back so that the fixture's teardown works with the context it was set up with.
    cache.dc = surface.GetDC();
}
