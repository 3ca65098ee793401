#include "views/AreaSheetAutomation.h"

void AreaSheetAutomation::Request()
{
    // A define request wins over a cancel not yet sent. The define then
    // waits for no cancel any more: it goes on and finds the sheet open,
    // or opens it when the user closed it meanwhile.
    if (defineTimerOn_ && cancelTimerOn_ && !cancelPosted_) {
        StopCancelTimer();
        defineAfterCancel_ = false;
        return;
    }
    if (defineTimerOn_ || !host_.HasDocument())
        return;
    if (host_.IsSheetOpen() && !cancelTimerOn_)
        return;
    if (cancelTimerOn_ && !cancelPosted_)
        defineAfterCancel_ = true;
    defineTimerOn_ = true;
    host_.StartTimer(DefineTimer, DefineDelayMs);
}

void AreaSheetAutomation::Cancel()
{
    if (defineTimerOn_ && !definePosted_) {
        StopDefineTimer();
        return;
    }
    if (!cancelTimerOn_ && host_.HasDocument() && host_.IsSheetOpen()) {
        cancelTimerOn_ = true;
        host_.StartTimer(CancelTimer, CancelPeriodMs);
    }
}

void AreaSheetAutomation::OnDefineTimer(bool inLoop)
{
    if (!ready_ || defineAfterCancel_ || !host_.HasDocument())
        return;
    if (!cancelTimerOn_ && !definePosted_ && !inLoop) {
        definePosted_ = true;
        host_.PostDefineCommand();
    }
    // Once no cancel is to come, a sheet opened meanwhile another way is
    // the one asked for: it is not opened twice.
    if ((definePosted_ || !cancelTimerOn_) && host_.IsSheetOpen()) {
        StopDefineTimer();
        definePosted_ = false;
        host_.ActivateSheet();
    }
}

void AreaSheetAutomation::OnCancelTimer()
{
    if (!ready_ || !host_.HasDocument())
        return;
    if ((!defineTimerOn_ || defineAfterCancel_) && !cancelPosted_) {
        defineAfterCancel_ = false;
        cancelPosted_ = true;
        host_.AskSheetToCancel();
    }
    if (!cancelPosted_)
        return;
    if (!host_.IsSheetOpen()) {
        StopCancelTimer();
        cancelPosted_ = false;
    } else if (cancelTicks_ < cancelRepeat_) {
        ++cancelTicks_;
    } else {
        cancelTicks_ = 0;
        host_.AskSheetToCancel();
    }
}

bool AreaSheetAutomation::TakeBackDefineCommand()
{
    if (!definePosted_ || !defineTimerOn_)
        return false;
    definePosted_ = false;
    return true;
}

void AreaSheetAutomation::OnDefineCommand()
{
    if (definePosted_ && defineTimerOn_) {
        StopDefineTimer();
        definePosted_ = false;
    }
}

void AreaSheetAutomation::StopDefineTimer()
{
    host_.StopTimer(DefineTimer);
    defineTimerOn_ = false;
}

void AreaSheetAutomation::StopCancelTimer()
{
    host_.StopTimer(CancelTimer);
    cancelTimerOn_ = false;
}
