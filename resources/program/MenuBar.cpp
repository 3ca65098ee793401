// The main window's menu bar: its template (the four menus of menu 101) and
// the images of its command buttons.
#include <array>
#include <string>

#include "platform/controls.h"
#include "platform/resources.h"

namespace {

// Supplies the main window's menu bar and one bitmap holding the pictures for its command buttons.
// The pictures are drawn separately as characters, joined row by row into a single strip, and
// coloured through one shared palette. A picture's position in the array is its number in the
// strip, so a new one belongs at the end, with this count raised; inserting one earlier would
// renumber those after it.
constexpr std::size_t ImageCount = 9;
// Both the rows of a picture and the characters in a row must come to this number. The compiler
// does not check it: a left-out row becomes an empty view, and a short row pulls the pictures to
// its right out of line.
constexpr std::size_t ImageSide = 16;

using Image = std::array<std::u16string_view, ImageSide>;

// Each image shows the command of the button that uses it; the colour of
// '.' is transparent on the bar.
constexpr std::array<Image, ImageCount> Images{{
    // 0: zoom on and off (41118)
    {{
        u"................",
        u"....####........",
        u"..##wwww##......",
        u".#wwwwwwww#.....",
        u".#w######w#.....",
        u"#ww#wwww#ww#....",
        u"#ww#wwww#ww#....",
        u"#ww#wwww#ww#....",
        u"#ww######ww#....",
        u".#wwwwwwww#.....",
        u".#wwwwwwww##....",
        u"..##wwww####....",
        u"....####..###...",
        u"...........###..",
        u"............###.",
        u".............##.",
    }},
    // 1: free form (41119)
    {{
        u"................",
        u"...........##...",
        u"..........#yy#..",
        u".........#yy#...",
        u"........#yy#....",
        u".......#yy#.....",
        u"......#yy#......",
        u".....#yy#.......",
        u"....#yy#........",
        u"....##y#........",
        u"....###.........",
        u"....#...........",
        u"...b........bb..",
        u"..b.b......b..b.",
        u".b...b....b.....",
        u"......bbbb......",
    }},
    // 2: settings (41122)
    {{
        u"................",
        u"................",
        u"..#.............",
        u".###............",
        u"..#.............",
        u"..#.............",
        u"################",
        u"..#.............",
        u"..........#.....",
        u".........###....",
        u"..........#.....",
        u"################",
        u"..........#.....",
        u"......#.........",
        u".....###........",
        u"################",
    }},
    // 3: status line (41117)
    {{
        u"................",
        u"################",
        u"#bbbbbbbbbbbbbb#",
        u"################",
        u"#wwwwwwwwwwwwww#",
        u"#wwwwwwwwwwwwww#",
        u"#wwwwwwwwwwwwww#",
        u"#wwwwwwwwwwwwww#",
        u"#wwwwwwwwwwwwww#",
        u"#wwwwwwwwwwwwww#",
        u"#wwwwwwwwwwwwww#",
        u"################",
        u"#yyyyyyyyyyyyyy#",
        u"#y#y##y###yyyyy#",
        u"#yyyyyyyyyyyyyy#",
        u"################",
    }},
    // 4: laser meter (41123)
    {{
        u"................",
        u"................",
        u".######.........",
        u".#wwww#.........",
        u".#w##w#.......r.",
        u".#wwww#rrrrrrrrr",
        u".#gggg#.......r.",
        u".##g#g#.........",
        u".#gggg#.........",
        u".##g#g#.........",
        u".#gggg#.........",
        u".##g#g#.........",
        u".#gggg#.........",
        u".######.........",
        u"................",
        u"................",
    }},
    // 5: area shading (41121)
    {{
        u"................",
        u".##############.",
        u".#wwbwwbwwbwwb#.",
        u".#wbwwbwwbwwbw#.",
        u".#bwwbwwbwwbww#.",
        u".#wwbwwbwwbwwb#.",
        u".#wbwwbwwbwwbw#.",
        u".#bwwbwwbwwbww#.",
        u".#wwbwwbwwbwwb#.",
        u".#wbwwbwwbwwbw#.",
        u".#bwwbwwbwwbww#.",
        u".#wwbwwbwwbwwb#.",
        u".#wbwwbwwbwwbw#.",
        u".#bwwbwwbwwbww#.",
        u".##############.",
        u"................",
    }},
    // 6: selection (41120)
    {{
        u"................",
        u"..#.............",
        u"..##............",
        u"..#w#...........",
        u"..#ww#..........",
        u"..#www#.........",
        u"..#wwww#........",
        u"..#wwwww#.......",
        u"..#wwwwww#......",
        u"..#wwwwwww#.....",
        u"..#wwww#####....",
        u"..#w##w#........",
        u"..##..#w#.......",
        u"..#....#w#......",
        u"........#w#.....",
        u".........##.....",
    }},
    // 7: zoom in (41124)
    {{
        u"................",
        u"....####........",
        u"..##wwww##......",
        u".#wwwwwwww#.....",
        u".#www##www#.....",
        u"#wwww##wwww#....",
        u"#ww######ww#....",
        u"#ww######ww#....",
        u"#wwww##wwww#....",
        u".#www##www#.....",
        u".#wwwwwwww##....",
        u"..##wwww####....",
        u"....####..###...",
        u"...........###..",
        u"............###.",
        u".............##.",
    }},
    // 8: zoom out (41125)
    {{
        u"................",
        u"....####........",
        u"..##wwww##......",
        u".#wwwwwwww#.....",
        u".#wwwwwwww#.....",
        u"#wwwwwwwwww#....",
        u"#ww######ww#....",
        u"#ww######ww#....",
        u"#wwwwwwwwww#....",
        u".#wwwwwwww#.....",
        u".#wwwwwwww##....",
        u"..##wwww####....",
        u"....####..###...",
        u"...........###..",
        u"............###.",
        u".............##.",
    }},
}};

// The images side by side, as the bitmap's rows.
const std::array<std::u16string, ImageSide>& JoinedRows()
{
    // The rows are built on the first call and kept until the program ends. The static storage
    // matters, because views taken of these strings stay valid only as long as the strings do.
    static const std::array<std::u16string, ImageSide> rows = [] {
        std::array<std::u16string, ImageSide> joined;
        // Row y of each picture is appended in turn, which gives 9 * 16 = 144 characters per row.
        // Picture n starts at column 16 * n, so the laser meter, number 4, covers columns 64 to
        // 79.
        for (std::size_t y = 0; y < ImageSide; ++y)
            for (const Image& image : Images)
                joined[y] += image[y];
        return joined;
    }();
    // A reference is returned so that callers see the lasting strings and not a copy that would go
    // away.
    return rows;
}

} // namespace

VEL_RESOURCES(u"Velumar.exe")
{
    // TBSTYLE_DROPDOWN makes a button open a menu, and TBSTYLE_AUTOSIZE fits its width to its
    // text.
    constexpr BYTE menuStyle = TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE;
    // Each entry has no image and names its command id, its text and the position of its popup in
    // menu 101. The Draw button, for example, has command 40504 - 486 = 40018, text 40504 and
    // position 2, the third popup.
    module.MenuBar(101, MENUBARTEMPLATE{101,
                                        {{I_IMAGENONE, 40001, TBSTATE_ENABLED, menuStyle, 40502, 0},
                                         {I_IMAGENONE, 40008, TBSTATE_ENABLED, menuStyle, 40503, 1},
                                         {I_IMAGENONE, 40018, TBSTATE_ENABLED, menuStyle, 40504, 2},
                                         {I_IMAGENONE, 40029, TBSTATE_ENABLED, menuStyle, 40505, 3}}});

    // Magenta is used for '.' alone, so the transparent colour cannot be confused with a drawn
    // one; 'w' is a white that stays visible. The rows start empty and are filled below.
    BITMAPTEMPLATE images{{{u'.', RGB(255, 0, 255)},
                           {u'#', RGB(0, 0, 0)},
                           {u'w', RGB(255, 255, 255)},
                           {u'g', RGB(128, 128, 128)},
                           {u'b', RGB(0, 0, 255)},
                           {u'r', RGB(255, 0, 0)},
                           {u'y', RGB(255, 255, 0)}},
                          {}};
    // The rows go in from top to bottom, as the bitmap shows them.
    for (const std::u16string& row : JoinedRows())
        images.rows.emplace_back(row);
    // The finished strip is 144 by 16 pixels. It is moved into the call, so images must not be
    // used after this.
    module.Bitmap(139, std::move(images));
}
