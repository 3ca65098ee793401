// The automatic opening and closing of the area-definition sheet, over a
// view whose timers, posted messages, sheet and other dialogs are played
// here: what the requests and cancels lead to, that the sheet never opens
// inside another dialog's loop, and that D opens the sheet afterwards
// whatever came before.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

#include "views/AreaSheetAutomation.h"

namespace {

// Timers fire at their period after they were set; posted messages are
// taken before a timer fires, as the message loop takes them. The sheet
// opens from the Define Area command, which returns to the view when the
// sheet closes; a second command while it is open returns at once. While
// the sheet or another dialog is open, its loop takes the messages.
class FakeView final : public AreaSheetHost {
public:
    void StartTimer(UINT_PTR id, UINT periodMs) override { timers_[id] = {periodMs, 0}; }
    void StopTimer(UINT_PTR id) override { timers_.erase(id); }
    bool HasDocument() const override { return true; }
    bool IsSheetOpen() override { return sheetOpen; }
    void PostDefineCommand() override { posted_.push_back(Posted::DefineCommand); }
    void AskSheetToCancel() override
    {
        ++cancelsAsked;
        if (sheetOpen)
            posted_.push_back(Posted::Cancel);
    }
    void ActivateSheet() override { ++activations; }

    void Attach(AreaSheetAutomation& automation) { automation_ = &automation; }

    // The Define Area command reaching the view, from the menu or posted.
    void DefineCommand()
    {
        if (InLoop() && automation_->TakeBackDefineCommand())
            return;
        if (sheetOpen || refuseDefine) {
            automation_->OnDefineCommand();
            return;
        }
        if (dialogOpen)
            ++sheetsOverADialog;
        sheetOpen = true;
        ++sheetsOpened;
    }
    void CloseSheet()
    {
        if (!sheetOpen)
            return;
        sheetOpen = false;
        automation_->OnDefineCommand();
    }
    void Wait(int ms)
    {
        for (int t = 0; t < ms; t += Step) {
            while (!posted_.empty()) {
                const Posted next = posted_.front();
                posted_.pop_front();
                if (next == Posted::DefineCommand)
                    DefineCommand();
                else
                    CloseSheet();
            }
            FireDueTimers();
        }
    }

    bool sheetOpen = false;
    bool dialogOpen = false;
    bool refuseDefine = false;
    int sheetsOpened = 0;
    int sheetsOverADialog = 0;
    int cancelsAsked = 0;
    int activations = 0;

private:
    static constexpr int Step = 10;
    enum class Posted { DefineCommand, Cancel };
    struct Timer {
        UINT period;
        UINT elapsed;
    };

    bool InLoop() const { return sheetOpen || dialogOpen; }

    void FireDueTimers()
    {
        std::vector<UINT_PTR> due;
        for (auto& [id, timer] : timers_) {
            timer.elapsed += Step;
            if (timer.elapsed >= timer.period) {
                timer.elapsed = 0;
                due.push_back(id);
            }
        }
        for (UINT_PTR id : due) {
            if (!timers_.count(id))
                continue;
            if (id == AreaSheetAutomation::DefineTimer)
                automation_->OnDefineTimer(InLoop());
            else
                automation_->OnCancelTimer();
        }
    }

    AreaSheetAutomation* automation_ = nullptr;
    std::map<UINT_PTR, Timer> timers_;
    std::deque<Posted> posted_;
};

enum class Step {
    UserOpens,
    UserCloses,
    Request,
    Cancel,
    Refuse,
    Allow,
    DialogOpens,
    DialogCloses,
    Wait20,
    Wait60,
    Wait200,
    Wait500
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    // After the steps.
    bool sheetOpen;
    int sheetsOpened;
    bool cancelAsked;
};

void Take(FakeView& view, AreaSheetAutomation& automation, Step step)
{
    switch (step) {
    case Step::UserOpens: view.DefineCommand(); break;
    case Step::UserCloses: view.CloseSheet(); break;
    case Step::Request: automation.Request(); break;
    case Step::Cancel: automation.Cancel(); break;
    case Step::Refuse: view.refuseDefine = true; break;
    case Step::Allow: view.refuseDefine = false; break;
    case Step::DialogOpens: view.dialogOpen = true; break;
    case Step::DialogCloses: view.dialogOpen = false; break;
    case Step::Wait20: view.Wait(20); break;
    case Step::Wait60: view.Wait(60); break;
    case Step::Wait200: view.Wait(200); break;
    case Step::Wait500: view.Wait(500); break;
    }
}

using enum Step;

const Case Cases[] = {
    {"a request opens the sheet after its delay", {Request, Wait500}, true, 1, false},
    {"a request while the sheet is open leaves it", {UserOpens, Request, Wait500}, true, 1, false},
    {"a cancel closes the open sheet", {UserOpens, Cancel, Wait500}, false, 1, true},
    {"a cancel before the command was posted stops the opening", {Request, Wait20, Cancel, Wait500}, false, 0, false},
    // A host's new sketch: its load cancels the sheet, its define-on-new
    // asks for a fresh one once the cancel went.
    {"a host's new sketch over the open sheet opens a fresh one", {UserOpens, Cancel, Request, Wait500}, true, 2,
     true},
    // F4 or D before the cancel was sent withdraws it: the sheet stays.
    {"a request within the cancel period keeps the sheet", {UserOpens, Cancel, Request, Request, Wait500}, true, 1,
     false},
    {"a request within the cancel period after the sheet was closed", {UserOpens, Cancel, Request, UserCloses, Request,
     Wait500}, true, 2, false},
    {"a request after the cancel went waits for the cancel and opens anew",
     {UserOpens, Cancel, Request, Wait60, Request, Wait500}, true, 2, true},
    {"a refused command ends the opening", {Refuse, Request, Wait500, Allow}, false, 0, false},
    // Another dialog (Save As, a question) opened before the timer fired,
    // or after it posted the command: the sheet comes once it is closed.
    {"a request waits for a dialog opened after it", {Request, DialogOpens, Wait500, DialogCloses, Wait500}, true, 1,
     false},
    {"the posted command taken by a dialog's loop comes again after it",
     {Request, Wait200, DialogOpens, Wait500, DialogCloses, Wait500}, true, 1, false},
    {"the user's own Define Area after a request opens one sheet", {Request, UserOpens, Wait500, UserCloses, Wait500},
     false, 1, false},
};

TEST(AreaSheetAutomation, RequestsAndCancelsThenDOpensTheSheet)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        FakeView view;
        AreaSheetAutomation automation(view);
        view.Attach(automation);
        automation.SetReady();
        for (Step step : c.steps)
            Take(view, automation, step);
        EXPECT_EQ(view.sheetOpen, c.sheetOpen);
        EXPECT_EQ(view.sheetsOpened, c.sheetsOpened);
        EXPECT_EQ(view.cancelsAsked > 0, c.cancelAsked);
        EXPECT_EQ(view.sheetsOverADialog, 0);

        // The user closes whatever is open and presses D.
        view.CloseSheet();
        automation.Request();
        view.Wait(500);
        EXPECT_TRUE(view.sheetOpen) << "D opens the sheet again";
        EXPECT_EQ(view.sheetsOpened, c.sheetsOpened + 1);
    }
}

// Before the view's first-idle steps nothing opens; the request waits.
TEST(AreaSheetAutomation, TimersWaitForTheFirstIdle)
{
    FakeView view;
    AreaSheetAutomation automation(view);
    view.Attach(automation);
    automation.Request();
    view.Wait(500);
    EXPECT_FALSE(view.sheetOpen);
    automation.SetReady();
    view.Wait(500);
    EXPECT_TRUE(view.sheetOpen);
    EXPECT_EQ(view.activations, 1);
}

} // namespace
