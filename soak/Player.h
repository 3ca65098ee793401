// Plays the soak's actions on the running program: the user's input
// through the probe, the meter's readings on its pseudo-terminal, the
// host's calls through the control, and the checks of what a save and a
// reopen keep. The same player serves a run and the replay of its log.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "soak/Host.h"
#include "soak/SketchSummary.h"
#include "soak/SoakLog.h"
#include "soak/Watchdog.h"
#include "tests/program/ProgramDriver.h"
#include "tests/support/FakeMeter.h"

struct SoakFigures {
    long actions = 0;
    long checks = 0;     // round trips checked whole
    long saves = 0;      // saves whose file was read back
    long reopens = 0;    // files the program wrote opened again
    long skipped = 0;    // checks the program's state did not allow
};

class Player {
public:
    // Notes go into the log beside the actions: why a check was left out.
    using Note = std::function<void(const std::string&)>;
    Player(ProgramDriver& driver, HWND main, Host& host, FakeMeter& meter, Watchdog& watchdog, Note note);

    // Plays the action; what a check found wrong, or nothing.
    std::optional<std::string> Play(const Action& action);
    const SoakFigures& Figures() const { return figures_; }
    // The names of the sketches saved so far, in the order they were saved.
    const std::vector<std::string>& Files() const { return files_; }

private:
    void Drag(const Action& action);
    void Hold(const Action& action);
    void AnswerFront(const std::string& caption, int button);
    void DefineAndDrawArea(const Action& action);
    void SwitchUnits(long row);
    void ChangePages(long button, long row);
    bool TapButton(HWND window, long id, bool onMark = false);
    HWND Front();
    // Save As and Open through their dialogs, as the user works them. False
    // when the dialog did not come (the program's state does not allow it).
    bool SaveAs(const std::string& name, int type);
    bool Open(const std::string& name, WORD command);
    bool ThroughFileDialog(WORD command, std::string_view caption, const std::string& name, std::optional<int> type);
    // The file of the device's Vorn folder a save under the name wrote,
    // whichever desktop extension the settings gave it; empty for none.
    std::string Written(const std::string& name) const;
    void NoteFile(const std::string& name);

    // Saves, reopens and saves again, checking what comes back; see
    // Player.cpp for what is compared and how closely.
    std::optional<std::string> CheckRoundTrip(const std::string& format, const std::string& number);
    std::optional<std::string> SaveChecked(const std::string& name, int type, std::string& written);
    std::optional<std::string> QuietFront(const std::string& what);
    std::optional<std::string> PagesShown(const SketchSummary& file);
    std::optional<std::string> ViewShows(const std::string& file, const SketchSummary& summary);
    std::optional<std::string> Skipped(const std::string& why);
    // The saved file read back by the soak itself, its time set aside.
    SketchSummary Summary(const std::string& file);

    ProgramDriver& driver_;
    HWND main_;
    Host& host_;
    FakeMeter& meter_;
    Watchdog& watchdog_;
    Note note_;
    SoakFigures figures_;
    std::vector<std::string> files_;
};
