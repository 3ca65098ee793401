// The texts the application object makes: the window title, the sketch
// summary for the control and the footer of page images.
#include <algorithm>
#include <cmath>

#include "controllink/ICCommunicationData.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "platform/gdi.h"
#include "platform/strings.h"
#include "shell/BitmapSurface.h"
#include "shell/WorldScreen.h"
#include "sketch/Sketch.h"

namespace {

constexpr const char16_t* FooterText = u"Sketch by Velumar\u2122";
// The footer's height as a part of the page frame's, and its smallest
// character height in pixels.
constexpr double FooterHeightPart = 0.025;
constexpr std::int32_t SmallestFooterHeight = -9;
constexpr double FooterMarginPart = 0.007;

// The file's name without its folder and its extension; a "." in a folder
// name is not an extension.
std::u16string_view SketchName(std::u16string_view path)
{
    const std::size_t slash = path.rfind(u'\\');
    if (slash != std::u16string_view::npos)
        path.remove_prefix(slash + 1);
    const std::size_t dot = path.rfind(u'.');
    if (dot != std::u16string_view::npos)
        path.remove_suffix(path.size() - dot);
    return path;
}

std::int32_t FooterFontHeight(WORLDSCREEN& screen)
{
    WorldRect frame;
    screen.GetFrameRect(frame);
    const WorldSize size{0.0, FooterHeightPart * (frame.top - frame.bottom)};
    std::int32_t height = 0;
    screen.WorldToBaseFontHeight(height, FooterText, size);
    if (height > 0)
        height = -height;
    return std::min(height, SmallestFooterHeight);
}

} // namespace

void SKETCH::BuildTitle(std::u16string& out) const
{
    out = u"Vorn";
    if (!currentPath_.empty()) {
        out += u" - ";
        out += SketchName(currentPath_);
    }
    const OBJECT_HOLDER* store = World() ? World()->Holder() : nullptr;
    if (!store)
        return;
    out += u" - Page ";
    out += FormatText(u"%.*f:%.*f", 0, static_cast<double>(store->GetCurrentPage()), 0,
        static_cast<double>(store->GetPageCount()));
}

ICCommunicationData SKETCH::BuildCommunicationData()
{
    ICCommunicationData data;
    if (World())
        World()->BuildCommunicationData(data);
    if (!currentPath_.empty())
        data.SetSketchInfo(data.GetPageCount(), currentPath_);
    return data;
}

void SKETCH::StampFooter(BitmapSurface& image)
{
    WORLDSCREEN* screen = Screen();
    const HDC dc = image.GetDC();
    if (!screen || !dc)
        return;
    FontRecord font;
    screen->MakeStockFont(font, StockFont::Black);
    font.height = FooterFontHeight(*screen);

    FontRecord previous;
    const bool hadFont = screen->GetFont(previous);
    screen->SetFont(font);

    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, FooterText, -1, &measured, DT_CALCRECT | DT_CENTER);
    const std::int32_t w = measured.right - measured.left;
    const std::int32_t h = measured.bottom - measured.top;
    const auto margin = static_cast<std::int32_t>(std::ceil(image.GetWidth() * FooterMarginPart));
    const std::int32_t bottom = image.GetHeight();
    RECT place{margin, bottom - h, margin + w, bottom + h};
    DrawTextW(dc, FooterText, -1, &place, DT_CENTER);

    if (hadFont)
        screen->SetFont(previous);
}
