// The "File" page of the Preferences sheet: the desktop format new sketches
// are saved in, AutoSave, and what is exported on each save.
#pragma once

#include "dialogs/SettingsPage.h"

class SettingsFile : public SettingsPage {
public:
    static constexpr WORD Template = 144;
    static constexpr int ExportSpreadsheet = 1171;
    static constexpr int ExportBitmaps = 1181;
    static constexpr int NewerFormat = 1185;
    static constexpr int OlderFormat = 1187;
    static constexpr int Width = 1192;
    static constexpr int ConfirmAutoSave = 1200;
    static constexpr int AllowAutoSave = 1201;

    // The page images' width is kept within these.
    static constexpr std::int32_t NarrowestImage = 420;
    static constexpr std::int32_t WidestImage = 1920;

    SettingsFile(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption);

private:
    void Initialise(HWND hwnd) override;
    bool Command(HWND hwnd, int id, WORD code) override;
    bool MayLeave(HWND hwnd) override;
    void Applying() override;
    void StoreWidth(HWND hwnd);
};
