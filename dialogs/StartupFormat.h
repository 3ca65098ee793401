// The first run's question of the default save format, answered straight
// into the document's settings.
#pragma once

#include "data/SketchSettings.h"
#include "windowframework/DefaultWindowClass.h"

class StartupFormat : public DefaultWindowClass {
public:
    static constexpr WORD Template = 145;
    static constexpr int NewerFormat = 1185;
    static constexpr int OlderFormat = 1187;

    explicit StartupFormat(SKETCH_SETTINGS* settings);

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;

    // 1 when closed with OK.
    std::int32_t GetResult() const { return result; }

private:
    SKETCH_SETTINGS* settings;
    std::int32_t result = 0;
};
