/*
 * Installs and starts the program with a scripted meter and a connected host, then plays actions
 * one by one, drawn from a seeded planner or read from a log, until the time or the log runs out
 * or something is found. Step carries each action: logged, played under the watchdog, then
 * followed by a look at the program's health. The log writer must exist before Start, which writes
 * to it, and Start must succeed before Step and Finish, which use what it makes. Run and Replay
 * return 0 for nothing found, 1 for a finding and 2 when the soak could not begin.
 */
#include "soak/Soak.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iostream>
#include <sstream>

#include "data/SketchSettings.h"
#include "platform/dialog.h"
#include "soak/Planner.h"
#include "soak/Screen.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t RecentKept = 20;
constexpr WORD ExitCommand = 40007;
// What the sanitizers start their reports with.
constexpr std::array<std::string_view, 4> SanitizerMarks{"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                                           "runtime error:", "WARNING: AddressSanitizer"};

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The lines from the one holding the position on, at most the count.
std::string LinesFrom(const std::string& text, std::size_t at, int count)
{
    // Steps back to the start of the line, since a mark such as "runtime error:" stands in the
    // middle of one. In "ab\ncd\nef" with position 4 and count 1, the newline before is at 2, so
    // start is 3, the next newline is at 5, and the result is "cd". When the text ends first, all
    // the rest is returned.
    std::size_t start = text.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    std::size_t end = start;
    for (int line = 0; line < count && end != std::string::npos && end < text.size(); ++line)
        end = text.find('\n', end + 1);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

Soak::Soak(fs::path work)
    : work_(std::move(work)), logPath_(work_ / "soak.log"), errors_(work_ / "program-stderr.txt"),
      watchdog_(AnswerLimit, work_ / "hung-stacks.txt")
{
    // Five seconds more than the watchdog allows, so that a hang is caught by the watchdog, which
    // dumps the stacks, before the driver gives up waiting. Each answer the driver gets restarts
    // the watchdog's count.
    driver_.SetPatience(AnswerLimit + std::chrono::seconds(5));
    driver_.OnAnswer([this] { watchdog_.Pat(); });
}

Soak::~Soak()
{
    // Disarmed first, so that ending the program is not taken for a hang. The player goes before
    // the host because it holds a reference to it.
    watchdog_.Disarm();
    player_.reset();
    host_.reset();
    driver_.EndAll();
}

// A device as a user's: run before, sketches in "\My Documents\Vorn", every
// save also writing the workbook and the page images, the meter on COM5.
std::optional<std::string> Soak::Start()
{
    if (!driver_.Install())
        return "the program could not be installed";
    driver_.MarkRunBefore();
    fs::create_directories(driver_.device_.Host("My Documents/Vorn"));
    // Settings are written before the program starts, so the first run already has them. The port
    // counts from 0: 4 is COM5, the one the fake meter opens below.
    driver_.ChangeSettings([](SKETCH_SETTINGS& settings) {
        settings.exportSpreadsheet = 1;
        settings.exportPngs = 1;
        settings.exportBitmaps = 1;
        settings.distoInput = 1;
        settings.comPort = 4;
    });
    meter_ = std::make_unique<FakeMeter>(u"COM5:");
    // The replies are in place before the program starts, so its first command to the meter finds
    // an answer.
    meter_->Script("c", {"?\r\n"});
    meter_->Script("N00N", {"13..00+00720001 \r\n"});
    meter_->Script("sm 0", {"?\r\n"});
    meter_->Script("cfm", {"?\r\n"});
    program_ = driver_.Start({}, {}, errors_);
    if (program_ <= 0)
        return "the program could not be started";
    main_ = driver_.WaitForMainWindow();
    if (!main_)
        return "the program showed no window";
    // With the meter on, the program first asks for Bluetooth.
    HWND warning = driver_.WaitForWindow(nullptr, u"WARNING - Turn Bluetooth on");
    if (!warning)
        return "the program did not ask for Bluetooth before it connects to the meter";
    driver_.Answer(warning, IDOK);
    // The start-up ends with Define Area for the new sketch, a moment later:
    // cancelled, so that every run starts alike.
    if (HWND sheet = driver_.WaitForWindow(nullptr, u"Define Area")) {
        driver_.Answer(sheet, IDCANCEL);
        driver_.WaitUntilGone(sheet);
    }
    // What stands on the screen at the start, for whoever reads the log.
    std::string shown = "top-level windows at the start:";
    for (const ProbeWindow& w : driver_.TakeSnapshot(main_).windows)
        if (w.parent == 0 && w.visible)
            shown += " " + w.className + " \"" + w.text + "\"";
    log_->Comment(shown);
    host_ = std::make_unique<Host>();
    if (!host_->Connect())
        return "the host could not connect to the program";
    // The player keeps references to the host and the meter, so both are made before it and must
    // not be replaced while it lives.
    player_ = std::make_unique<Player>(driver_, main_, *host_, *meter_, watchdog_,
                                       [this](const std::string& note) { log_->Comment(note); });
    return std::nullopt;
}

std::optional<std::string> Soak::SanitizerReport()
{
    // The whole error file is read again each time. The marks are tried in their own order, so
    // with several reports the one returned need not be the earliest in the file.
    const std::string errors = FileText(errors_);
    for (std::string_view mark : SanitizerMarks)
        if (const std::size_t at = errors.find(mark); at != std::string::npos)
            return "a sanitizer reported:\n" + LinesFrom(errors, at, 40);
    return std::nullopt;
}

// The causes are asked in order of how much they explain: a sanitizer's report comes before the
// silence or the exit it may have led to. The wait of 0 ms only polls. Any exit is a finding here,
// even with status 0, since no action is meant to end the program.
std::optional<std::string> Soak::Health()
{
    if (std::optional<std::string> report = SanitizerReport())
        return report;
    if (const std::string during = watchdog_.Bitten(); !during.empty())
        return "the program did not answer within " + std::to_string(AnswerLimit.count()) + " s of its own during \"" +
               during + "\" (silent " + watchdog_.Silence() + "); its stacks are in " + watchdog_.Dump().string() +
               ":\n" +
               LinesFrom(FileText(watchdog_.Dump()), 0, 30);
    if (const std::optional<int> status = driver_.WaitForExit(program_, std::chrono::milliseconds(0)))
        return "the program ended, status " + std::to_string(*status) + "\n" + LinesFrom(FileText(errors_), 0, 20);
    return std::nullopt;
}

std::optional<std::string> Soak::Step(Action action)
{
    // A check in a format this soak does not cover becomes one in vn3. The change is made before
    // the action is logged, so the log holds what was really played.
    if (action.kind == act::Check && std::find(formats_.begin(), formats_.end(), action.Text(0)) == formats_.end())
        action.arguments[0] = "vn3";
    recent_.push_back(action);
    if (recent_.size() > RecentKept)
        recent_.pop_front();
    // Written before it is played, so an action that hangs or ends the program is already in the
    // log for a replay.
    log_->Write(action);
    watchdog_.Arm(program_, Describe(action));
    std::optional<std::string> found = player_->Play(action);
    // The program answers once it has taken everything.
    driver_.Settle(main_);
    watchdog_.Disarm();
    // Health outranks the player's own finding: once the program has crashed or hung, a failed
    // check is most likely just a consequence.
    if (std::optional<std::string> unhealthy = Health())
        return unhealthy;
    return found;
}

std::optional<std::string> Soak::Finish()
{
    watchdog_.Arm(program_, "exit");
    // Clears away what stands in front of the frame, one window a round, so that the exit command
    // can reach it. Nothing is saved on the way. Ten rounds at most, so a window that comes back
    // each time cannot keep the soak here for good.
    for (int step = 0; step < 10; ++step) {
        const Snapshot shot = driver_.TakeSnapshot(main_);
        const ProbeWindow* front = FrontWindow(shot);
        if (!front)
            break;
        if (front->text == "Save?")
            driver_.Answer(HandleOf(*front), IDNO);
        else if (IsPopupMenu(*front))
            driver_.Key(main_, VK_ESCAPE);
        else
            driver_.Answer(HandleOf(*front), IDCANCEL);
    }
    driver_.Key(main_, VK_ESCAPE);
    driver_.Command(main_, ExitCommand);
    // Leaving with unsaved work may bring up the question about saving once more; any other window
    // here is cancelled.
    const Snapshot asked = driver_.TakeSnapshot(main_);
    if (const ProbeWindow* front = FrontWindow(asked))
        driver_.Answer(HandleOf(*front), front->text == "Save?" ? IDNO : IDCANCEL);
    watchdog_.Disarm();
    // A program still answering has refused to end (on an area still open,
    // as it may); it is killed. One that is ending is given its time.
    std::optional<int> status = driver_.WaitForExit(program_, std::chrono::seconds(5));
    if (!status && !driver_.TakeSnapshot(main_).taken)
        status = driver_.WaitForExit(program_, std::chrono::seconds(60));
    // Read only after the wait, because a leak report is written while the process ends.
    if (std::optional<std::string> report = SanitizerReport())
        return report;
    if (status && *status != 0)
        return "the program ended with status " + std::to_string(*status) + " on exit";
    return std::nullopt;
}

// The failing action is the last in the list, as Step records each one before playing it. The
// finding also goes into the log as a comment, and the result is the exit code for a finding.
int Soak::Failed(const std::string& what, std::uint64_t seed)
{
    std::ostringstream text;
    text << "FOUND: " << what << "\n\nseed " << seed << "; the last actions:\n";
    for (const Action& action : recent_)
        text << "  " << Describe(action) << '\n';
    text << "log: " << logPath_.string() << "\nthe program's standard error: " << errors_.string() << '\n'
         << "replay: scripts/soak --replay " << logPath_.string() << '\n';
    std::cerr << text.str();
    if (log_)
        log_->Comment("FOUND: " + what);
    return 1;
}

// Reads the player's figures, so it may be called only after Start has succeeded. 1200 actions in
// 600 s print as 10 min and 120 a minute, the rate cut to a whole number.
void Soak::PrintFigures(std::chrono::steady_clock::duration spent) const
{
    const double minutes = std::chrono::duration<double>(spent).count() / 60;
    const SoakFigures& f = player_->Figures();
    std::cout << f.actions << " actions in " << minutes << " min (" << static_cast<long>(f.actions / minutes)
              << " a minute); saves read back " << f.saves << ", reopens checked " << f.reopens
              << ", round trips checked whole " << f.checks << " (" << f.skipped << " left out: a dialog or editor "
              << "was in the way)\n";
}

int Soak::Run(std::chrono::seconds duration, std::uint64_t seed)
{
    std::cout << "soak: seed " << seed << ", " << duration.count() << " s; log " << logPath_.string() << std::endl;
    log_ = std::make_unique<SoakLogWriter>(logPath_, seed);
    if (!log_->Good()) {
        std::cerr << "soak: cannot write " << logPath_ << '\n';
        return 2;
    }
    if (std::optional<std::string> failed = Start()) {
        std::cerr << "soak: " << *failed << '\n';
        return 2;
    }
    Planner planner(seed);
    const auto start = std::chrono::steady_clock::now();
    // The clock starts after the start-up and is looked at only between actions, so the last
    // action is played to its end and a run may last a little longer than asked.
    while (std::chrono::steady_clock::now() - start < duration) {
        // The planner chooses from what is on the screen now, so the seed alone repeats a run only
        // if the program shows the same things at the same steps. The log keeps the actions
        // themselves for that reason.
        const Snapshot shot = driver_.TakeSnapshot(main_);
        if (std::optional<std::string> found = Step(planner.Next(shot, player_->Files())))
            return Failed(*found, seed);
    }
    if (std::optional<std::string> found = Finish())
        return Failed(*found, seed);
    PrintFigures(std::chrono::steady_clock::now() - start);
    std::cout << "soak: nothing found (seed " << seed << ")\n";
    return 0;
}

int Soak::Replay(const fs::path& path)
{
    // Read whole before the writer is made, since the log replayed may be the very one at
    // logPath_. No planner is used: the seed is only carried over into the new log and the
    // messages.
    const std::optional<SoakLog> played = ReadSoakLog(path);
    if (!played) {
        std::cerr << "soak: cannot read " << path << '\n';
        return 2;
    }
    std::cout << "soak: replaying " << played->actions.size() << " actions of " << path.string() << " (seed "
              << played->seed << ")" << std::endl;
    log_ = std::make_unique<SoakLogWriter>(logPath_, played->seed);
    if (std::optional<std::string> failed = Start()) {
        std::cerr << "soak: " << *failed << '\n';
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < played->actions.size(); ++i) {
        // Flushed before the action is played, so the last line shown names the action under way
        // if the replay stops there.
        std::cout << "  " << i + 1 << " at " << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
                  << " s: " << Describe(played->actions[i]) << std::endl;
        if (std::optional<std::string> found = Step(played->actions[i]))
            return Failed(*found, played->seed);
    }
    if (std::optional<std::string> found = Finish())
        return Failed(*found, played->seed);
    PrintFigures(std::chrono::steady_clock::now() - start);
    std::cout << "soak: the replay found nothing\n";
    return 0;
}
