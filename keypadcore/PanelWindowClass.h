// The keypad window inside the input panel: shows the current layout,
// turns stylus input into key presses and sends the keys to the focused
// program through the input-method callback.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "keypadcore/HitTable.h"
#include "platform/sip.h"
#include "keypadcore/KeyBitmaps.h"
#include "keypadcore/KeyboardLayout.h"
#include "platform/gdi.h"
#include "windowframework/MSWindowsDefaultClass.h"

class PanelWindowClass : public MSWindowsDefaultClass {
public:
    static constexpr const char16_t* ClassName = u"VornPanelWndCls";
    static constexpr const char16_t* WindowName = u"VornPanel";
    static constexpr int ControlId = 10;
    static constexpr UINT_PTR OptionsTimer = 1;
    static constexpr UINT OptionsPollMs = 200;

    PanelWindowClass();
    // Key pictures from the given source instead of the generated artwork.
    explicit PanelWindowClass(std::unique_ptr<KeyBitmapSource> pictures);
    ~PanelWindowClass() override;

    // Create(instance, input-panel window) makes the keypad a child of the
    // input panel; false when it cannot be made.
    std::int32_t Open(HWND inputPanelWindow) override;
    // Destroys the window and unregisters the class, also when the window
    // is gone already.
    bool Destroy() override;
    bool RegisterWindowClass(HINSTANCE moduleInstance) override;
    bool UnregisterWindowClass(HINSTANCE moduleInstance) override;

    void SelectLayout(const std::u16string& name);
    // 1 latches the host-latched keys, 0 and 2 release them; nothing is sent.
    void ApplyHostLatch(std::int32_t command);
    void SetCallback(IIMCallback* value) { callback = value; }

    const std::vector<std::unique_ptr<KeyboardLayout>>& Layouts() const { return layouts; }
    KeyboardLayout* CurrentLayout() const { return currentLayout; }
    // Panel units to screen pixels and back, as the screen's density asks.
    RECT ToScreen(const RECT& panel) const;
    POINT ToPanel(POINT screen) const;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

protected:

    virtual void OnCreate();
    virtual BOOL FillBackground(HDC dc);
    virtual void OnPaint();
    virtual void OnMouse(UINT message, LPARAM point);
    virtual void OnDestroy();
    virtual void OnTimer();

private:
    bool Scaling() const;
    RECT ToPanel(const RECT& screen) const;
    void AbandonPress();
    void PlaceWindow();
    void LoadBitmaps();
    void DeleteBitmaps();
    void DrawKey(HDC dc, const Entities::Key& key);
    void DrawTinted(HDC dc, const Entities::Key& key, HBITMAP bitmap);
    void RepaintKey(Entities::Key* key);
    void PressKey(Entities::Key* key);
    void ReleaseKey(Entities::Key* key);
    void KeyUp(Entities::Key* key);
    void SendKeyDown(const Entities::Key& key);
    void SendKeyUp(const Entities::Key& key);

    IIMCallback* callback = nullptr;
    HPEN pen = nullptr;
    HBRUSH panelBrush = nullptr;
    HANDLE optionsEvent = nullptr;
    UINT_PTR timer = 0;
    std::int32_t horizontalDensity = 0;
    std::int32_t verticalDensity = 0;
    std::vector<std::unique_ptr<KeyboardLayout>> layouts;
    KeyboardLayout* currentLayout = nullptr;
    HitTable hitTable;
    std::unique_ptr<KeyBitmapSource> bitmapSource;
    std::map<const Entities::Key*, HBITMAP> normalBitmaps;
    std::map<const Entities::Key*, HBITMAP> pressedBitmaps;
    Entities::Key* pressedKey = nullptr;
    bool wasDown = false;
    Entities::Key* repaintingKey = nullptr;
};
