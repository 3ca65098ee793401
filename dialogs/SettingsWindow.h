// The Preferences sheet: six pages that edit a working copy of the
// document's settings. Only OK writes the copy back; the markers and the
// areas' display attributes then follow the new settings, and the laser
// meter is connected anew when its settings were shown. Saving the settings
// is the caller's, once the sheet reports that it committed.
#pragma once

#include <memory>

#include "data/ComponentBlock.h"
#include "data/SketchSettings.h"
#include "dialogs/FullScreenSheet.h"

class SettingsDrawing;
class SettingsInput;

class SettingsWindow : public FullScreenSheet {
public:
    // The caption is not owned (a literal). The block's document may be
    // missing: the sheet then edits default settings and never commits.
    SettingsWindow(ComponentBlock* components, LPCWSTR caption);
    ~SettingsWindow() override;

    // Runs the sheet, then commits what OK accepted; the sheet's result.
    std::int32_t Open(HWND parent) override;

    bool WasCommitted() const { return committed; }

private:
    void Commit();
    void ReconnectMeter();
    bool DocumentHasAreas() const;

    ComponentBlock* components;
    SKETCH_SETTINGS* documentSettings = nullptr;
    std::unique_ptr<SKETCH_SETTINGS> workingCopy;
    bool committed = false;
    // Two of the pages, which the sheet asks after the run.
    SettingsDrawing* drawing = nullptr;
    SettingsInput* input = nullptr;
};
