// The automatic opening of the area-definition sheet (F4, 'd', a new
// sketch) and, for a host's control, its closing: two timers of the view,
// one that posts Define Area and waits for the sheet, one that asks the
// open sheet to cancel until it is gone. A define asked for while a cancel
// is still to be sent either waits for that cancel, or, asked for again,
// withdraws it.
#pragma once

#include <cstdint>

#include "platform/window.h"

// What the automation needs of the view.
class AreaSheetHost {
public:
    virtual void StartTimer(UINT_PTR id, UINT periodMs) = 0;
    virtual void StopTimer(UINT_PTR id) = 0;
    virtual bool HasDocument() const = 0;
    virtual bool IsSheetOpen() = 0;
    // Define Area, posted to the view.
    virtual void PostDefineCommand() = 0;
    // The open sheet is asked to cancel.
    virtual void AskSheetToCancel() = 0;
    virtual void ActivateSheet() = 0;

protected:
    ~AreaSheetHost() = default;
};

class AreaSheetAutomation {
public:
    static constexpr UINT_PTR DefineTimer = 1;
    static constexpr UINT_PTR CancelTimer = 4;
    static constexpr UINT DefineDelayMs = 200;
    static constexpr UINT CancelPeriodMs = 50;

    explicit AreaSheetAutomation(AreaSheetHost& host) : host_(host) {}

    // The timers act only once the view's first-idle steps have run.
    void SetReady() { ready_ = true; }
    // Opens the sheet after 200 ms, unless it is there already.
    void Request();
    // Stops an opening still to come, or cancels an open sheet.
    void Cancel();
    // inLoop: a dialog, a message box or a menu further up runs its own
    // loop, which took the tick. The sheet would stand over that window and
    // the window could not close before the sheet: the command waits until
    // the loop has ended.
    void OnDefineTimer(bool inLoop);
    void OnCancelTimer();
    // Define Area reached the view inside another loop: when it is the
    // timer's own (that loop began after it was posted), it is taken back,
    // to be posted again once the loop has ended, and true.
    bool TakeBackDefineCommand();
    // The Define Area command reached the view: when it was the timer's
    // own, the opening is over, whether the sheet was shown and closed or
    // the command refused.
    void OnDefineCommand();

private:
    void StopDefineTimer();
    void StopCancelTimer();

    AreaSheetHost& host_;
    bool ready_ = false;
    bool defineTimerOn_ = false;
    bool cancelTimerOn_ = false;
    bool definePosted_ = false;
    bool cancelPosted_ = false;
    bool defineAfterCancel_ = false;
    std::int32_t cancelTicks_ = 0;
    std::int32_t cancelRepeat_ = 2;
};
