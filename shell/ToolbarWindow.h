// The status strip along the bottom of the main frame, under the drawing
// view: on yellow, the text typed into the current tool followed by the
// tool's prompt; and while an area is drawn, "To POB:" and two buttons with
// the horizontal and vertical distances back to the point of beginning.
// Tapping a distance types it into the drawing with its arrow key and Enter.
#pragma once

#include <cstdint>

#include "platform/shell.h"
#include "shell/WceAbstractDraw.h"
#include "shell/WindowSurface.h"
#include "styles/Unicode2D.h"
#include "windowframework/MSWindowsDefaultClass.h"

class ToolbarWindow : public MSWindowsDefaultClass {
public:
    static constexpr const char16_t* ClassName = u"ToolbarText";
    static constexpr const char16_t* WindowName = u"Debug the toolbar";
    static constexpr const char16_t* LabelText = u"To POB:";

    static constexpr int BarId = 41103;
    static constexpr int StripId = 41105;
    static constexpr int HorzId = 45138;
    static constexpr int VertId = 45139;
    static constexpr int LabelId = 45140;

    // Placements of the bar in its parent.
    static constexpr std::int32_t Top = 1;
    static constexpr std::int32_t Bottom = 3;
    static constexpr std::int32_t Left = 129;
    static constexpr std::int32_t Right = 131;

    static constexpr std::int32_t EntryFontHeight = -11;
    static constexpr COLORREF Yellow = RGB(255, 255, 0);

    // No windows yet; the height follows the screen's resolution.
    ToolbarWindow();
    ~ToolbarWindow() override;

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The bar in the parent, the strip in the bar, and the label and both
    // buttons hidden in the strip. False when the bar cannot be made.
    std::int32_t Open(HWND parent) override;
    bool Create(HINSTANCE module, HWND parent) override;
    bool RegisterWindowClass(HINSTANCE module) override;
    bool UnregisterWindowClass(HINSTANCE module) override;
    virtual void Show(bool show);
    // Returns the previous placement.
    virtual std::int32_t Layout(std::int32_t placement);
    virtual std::int32_t GetPlacement() { return placement; }

    // Keeps changed texts and lays the label and both buttons out from the
    // strip's right edge leftwards.
    void SetPobTexts(const MULTIFONT_UNICODE2D& horz, const MULTIFONT_UNICODE2D& vert);

    // What the strip draws: the typed entry, then the prompt, blank-separated.
    MULTIFONT_UNICODE2D ComposeText(WCE_ABSTRACT_DRAW& drawer) const;

    // The height of the font of the blank before a prompt without entry.
    void SetTextSize(std::int32_t height) { entryFontHeight = height; }

    HWND GetBar() const { return barWindow; }
    HWND GetLabel() const { return labelWindow; }
    HWND GetHorzButton() const { return horzButton; }
    HWND GetVertButton() const { return vertButton; }
    std::int32_t GetStripHeight() const { return stripHeight; }
    const MULTIFONT_UNICODE2D& GetHorzText() const { return horzText; }
    const MULTIFONT_UNICODE2D& GetVertText() const { return vertText; }

    // Written by the drawing view from the current tool.
    MULTIFONT_UNICODE2D entryText;
    MULTIFONT_UNICODE2D promptText;

private:
    static LRESULT LabelProcedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam);

    void OnCreate(HWND hwnd);
    void PaintStrip();
    void PaintButton(WCE_ABSTRACT_DRAW& drawer, WindowSurface& surface, MULTIFONT_UNICODE2D& text);
    void PaintLabel();
    void FillYellow(WindowSurface& surface);
    void UpdateChildren();
    void TapButton(const MULTIFONT_UNICODE2D& text);
    // Places the button at the right edge's left, sized to its text, and
    // moves the edge past it.
    void PlaceButton(HWND button, WCE_ABSTRACT_DRAW& drawer, MULTIFONT_UNICODE2D& text, int& right);
    void PlaceLabel(int right);
    HWND MakeChild(const char16_t* className, const char16_t* name, DWORD style, int x, int width, int id);
    HWND FramePart() const { return barWindow ? GetParent(barWindow) : nullptr; }

    HWND barWindow = nullptr;
    std::int32_t placement = Bottom;
    MULTIFONT_UNICODE2D horzText;
    MULTIFONT_UNICODE2D vertText;
    WCE_ABSTRACT_DRAW stripDrawer;
    WindowSurface stripSurface;
    HWND horzButton = nullptr;
    WCE_ABSTRACT_DRAW horzDrawer;
    WindowSurface horzSurface;
    HWND vertButton = nullptr;
    WCE_ABSTRACT_DRAW vertDrawer;
    WindowSurface vertSurface;
    std::int32_t stripHeight = 16;
    std::int32_t entryFontHeight = EntryFontHeight;
    SHACTIVATEINFO activateInfo{sizeof(SHACTIVATEINFO), nullptr, 0, 0, 0, 0};

    HWND labelWindow = nullptr;
    WNDPROC previousLabelProcedure = nullptr;
    WCE_ABSTRACT_DRAW labelDrawer;
    WindowSurface labelSurface;
    HBRUSH yellowBrush = nullptr;
    bool classRegistered = false;
};
