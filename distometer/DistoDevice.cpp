/*
 * Carries on the conversation with the meter over one port and turns its replies into events.
 * Connect opens the port, greets the meter and learns its device type before a timer starts
 * polling; each tick reads one reply line, RaiseReply picks the event, and data lines go on word
 * by word through RaiseDataWords. Commands read their answers from the same port as the poll, so
 * the two can take each other's replies. Waits and event handlers may destroy the device, so code
 * that goes on afterwards first tests a weak reference to life_.
 */
#include "distometer/DistoDevice.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "distometer/DistoErrorText.h"
#include "platform/time.h"
#include "platform/window.h"

using Ventrix::Disto::DistoDistance;
using Ventrix::Disto::DistoError;
using Ventrix::Disto::DistoKey;
using Ventrix::Disto::DistoResponse;
using Ventrix::System::EventArgs;

namespace {

constexpr UINT PollIntervalMs = 250;
constexpr DWORD EmptyReplyPauseMs = 1000;
constexpr std::int32_t EmptyReplyPumpMs = 50;
constexpr std::int32_t ReplyWaitMs = 100;
// Further reads, or exchanges, while a reply is neither a query nor data.
constexpr int MoreReplies = 10;
// Meters that want each key confirmed and are set to mode 0 on connecting.
constexpr std::int32_t ConfirmingTypes[] = {73, 74};
constexpr std::size_t MaxNoticeLength = 31;

bool Confirms(std::int32_t deviceType)
{
    return std::find(std::begin(ConfirmingTypes), std::end(ConfirmingTypes), deviceType) != std::end(ConfirmingTypes);
}

// A query or data reply ends the waiting for one.
bool Settled(std::int32_t replyClass) { return replyClass == DISTO_REPLY_QUERY || replyClass == DISTO_REPLY_DATA; }

DistoResponse ResponseOf(const DistoReplyLine& line)
{
    // The text and its terminating NUL.
    return DistoResponse(line.replyClass, line.Text(), line.Text() ? line.Length() + 1 : 0);
}

// The view borrows from the line, which must outlive it. A line without text gives an empty view.
std::u16string_view TextOf(const DistoReplyLine& line)
{
    return line.Text() ? std::u16string_view(line.Text(), line.Length()) : std::u16string_view();
}

// The devices whose poll timers run, by timer id.
std::unordered_map<UINT_PTR, DistoDevice*>& PollTimers()
{
    // The timers have no window, so a tick brings only its id; this map leads from the id back to
    // the device.
    static std::unordered_map<UINT_PTR, DistoDevice*> timers;
    return timers;
}

} // namespace

DistoDevice::~DistoDevice()
{
    Disconnect();
    // A port that would not close leaves the timer running: its ticks must
    // not find this device any more.
    if (timerId_) {
        // The entry goes whether or not KillTimer succeeds, unlike in StopPolling, because a tick
        // that finds no entry does nothing.
        KillTimer(nullptr, timerId_);
        PollTimers().erase(timerId_);
    }
}

bool DistoDevice::Connect(std::u16string portName)
{
    if (IsConnected() || !portName_.empty() || connecting_) {
        return false;
    }
    const Lifetime watch = life_;
    // Turns away a second Connect made by a handler that runs while Establish is waiting.
    connecting_ = true;
    const bool connected = Establish(portName);
    if (!watch.expired()) {
        connecting_ = false;
    }
    return connected;
}

bool DistoDevice::Establish(const std::u16string& portName)
{
    const Lifetime watch = life_;
    if (!port_.Open(portName.c_str())) {
        return false;
    }
    portName_ = portName;
    deviceType_ = 0;
    DistoResponse reply = SendDistoCommand(*this, u"c");
    // Up to ten more rounds, each a 100 ms wait and a batch of reads. An error reply makes the
    // greeting go out again. The lifetime is tested before ReadResponse because that uses the
    // port.
    for (int i = 0; i < MoreReplies && !watch.expired() && !Settled(reply.ReplyClass()); ++i) {
        reply = ReadResponse(ReplyWaitMs);
        if (reply.ReplyClass() == DISTO_REPLY_ERROR) {
            reply = SendDistoCommand(*this, u"c");
        }
    }
    if (watch.expired()) {
        return false;
    }
    // Only an error fails the greeting. A reply that never settled still goes on to
    // QueryDeviceType, which then decides.
    if (reply.ReplyClass() != DISTO_REPLY_ERROR && QueryDeviceType()) {
        StartPolling();
        // The answer to the mode command is ignored, and the connect counts as made either way.
        if (Confirms(deviceType_)) {
            SendDistoCommand(*this, DistoCommandText(0));
        }
        return true;
    }
    if (!watch.expired()) {
        Disconnect();
    }
    return false;
}

bool DistoDevice::Disconnect()
{
    // The port is closed first, so a failed close leaves the name, the type and the timer as they
    // were.
    if (!IsConnected() || !port_.Close()) {
        return false;
    }
    portName_.clear();
    deviceType_ = 0;
    StopPolling();
    return true;
}

bool DistoDevice::QueryDeviceType()
{
    const Lifetime watch = life_;
    // Remembered so that a poll running before the query is started again after it, whether or not
    // the type was found.
    const bool polling = timerId_ != 0;
    // The poll would take the answer.
    StopPolling();
    DistoResponse reply = SendDistoCommand(*this, u"N00N");
    for (int i = 0; i < MoreReplies && !watch.expired() && !Settled(reply.ReplyClass()); ++i) {
        reply = ReadResponse(ReplyWaitMs);
    }
    if (watch.expired()) {
        return false;
    }
    const std::vector<DistoDataWord> words = reply.GetDataWords();
    const auto word = std::find_if(words.begin(), words.end(),
                                   [](const DistoDataWord& w) { return w.wordIndex == DISTO_WORD_DEVICE_TYPE; });
    if (word != words.end()) {
        // The second number is dropped. Without a type word deviceType_ keeps its value.
        std::int32_t first = 0;
        std::int32_t second = 0;
        word->GetPair(first, second);
        deviceType_ = first;
    }
    if (polling) {
        StartPolling();
    }
    return word != words.end();
}

DistoResponse DistoDevice::ReadResponse(std::int32_t waitMs)
{
    Sleep(static_cast<DWORD>(waitMs));
    DistoReplyLine line;
    port_.ReadReply(line);
    // One read and at most ten more; a line that never settles is returned as it stands.
    for (int i = 0; i < MoreReplies && !Settled(line.replyClass); ++i) {
        port_.ReadReply(line);
    }
    return ResponseOf(line);
}

void DistoDevice::StartPolling()
{
    if (timerId_) {
        return;
    }
    // Without a window SetTimer chooses the id itself. When it returns 0 there is no polling, and
    // Connect does not report that.
    const UINT_PTR id = SetTimer(nullptr, 0, PollIntervalMs, &DistoDevice::DistoTimerProc);
    if (id) {
        timerId_ = id;
        PollTimers()[id] = this;
    }
}

void DistoDevice::StopPolling()
{
    // The id is forgotten only once the timer is really gone; otherwise StartPolling would add a
    // second one.
    if (timerId_ && KillTimer(nullptr, timerId_)) {
        PollTimers().erase(timerId_);
        timerId_ = 0;
    }
}

void DistoDevice::DistoTimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    const auto found = PollTimers().find(id);
    // KillTimer leaves ticks that are already queued, so an id may no longer be in the map. The
    // iterator is not used after Poll, whose handlers may erase the entry.
    if (found != PollTimers().end()) {
        found->second->Poll();
    }
}

void DistoDevice::Poll()
{
    if (!IsConnected()) {
        return;
    }
    DistoReplyLine line;
    // A length of 0 ends a quiet tick without an event.
    if (port_.ReadReply(line) == 0) {
        return;
    }
    RaiseReply(line);
}

void DistoDevice::RaiseReply(const DistoReplyLine& line)
{
    const std::u16string_view text = TextOf(line);
    switch (line.replyClass) {
    case DISTO_REPLY_EMPTY: emptyReplyEvent.Raise(EventArgs()); break;
    case DISTO_REPLY_QUERY: queryReplyEvent.Raise(EventArgs()); break;
    case DISTO_REPLY_ERROR: {
        std::int32_t number = 0;
        const char16_t* message = nullptr;
        DistoErrorText(line, number, message);
        errorEvent.Raise(DistoError(message ? message : u"", number));
        break;
    }
    // Drops the first character and passes on at most 31 of the rest.
    case DISTO_REPLY_NOTICE: noticeEvent.Raise(std::u16string(text.substr(1, MaxNoticeLength))); break;
    case DISTO_REPLY_DATA: RaiseDataWords(SplitDataWords(text)); break;
    default: textEvent.Raise(std::u16string(text)); break;
    }
}

void DistoDevice::RaiseDataWords(const std::vector<DistoDataWord>& words)
{
    const Lifetime watch = life_;
    // A line with words 31 and 51 raises one event: word 51 raises none itself, but its numbers
    // travel with the distance.
    for (const DistoDataWord& word : words) {
        if (watch.expired()) {
            return;
        }
        switch (word.wordIndex) {
        case DISTO_WORD_DISTANCE_30: distance30Event.Raise(MakeDistoDistance(word, words)); break;
        case DISTO_WORD_DISTANCE_31: distance31Event.Raise(MakeDistoDistance(word, words)); break;
        case DISTO_WORD_DISTANCE_32: distance32Event.Raise(MakeDistoDistance(word, words)); break;
        case DISTO_WORD_KEY: {
            DistoResponse confirmation;
            if (Confirms(deviceType_)) {
                // Sent before the event, so the time the handlers take does not delay the
                // confirmation.
                confirmation = SendDistoCommand(*this, u"cfm");
                if (watch.expired()) {
                    return;
                }
            }
            keyEvent.Raise(DistoKey{word.GetInteger(), deviceType_});
            // A reading the meter sent right behind the key came in place
            // of the confirmation's answer.
            if (!watch.expired() && confirmation.ReplyClass() == DISTO_REPLY_DATA) {
                // Calls itself, so a key word in that answer is confirmed and raised in the same
                // way.
                RaiseDataWords(confirmation.GetDataWords());
            }
            break;
        }
        default: break;
        }
    }
}

DistoResponse SendDistoCommand(DistoDevice& device, const std::u16string& command)
{
    const DistoDevice::Lifetime watch = device.life_;
    DistoReplyLine line;
    device.port_.SendCommand(command.c_str(), line);
    if (line.replyClass == DISTO_REPLY_EMPTY) {
        Sleep(EmptyReplyPauseMs);
        // Poll ticks and handlers can run here, in the middle of a command; this is why
        // QueryDeviceType stops the poll first.
        PumpMessagesFor(EmptyReplyPumpMs);
        if (watch.expired()) {
            return DistoResponse();
        }
        // The second answer is final, even if it is empty again.
        device.port_.SendCommand(command.c_str(), line);
    }
    return ResponseOf(line);
}

DistoDistance MakeDistoDistance(const DistoDataWord& distanceWord, const std::vector<DistoDataWord>& words)
{
    DistoDistance distance;
    switch (distanceWord.wordIndex) {
    case DISTO_WORD_DISTANCE_30: distance.kind = Ventrix::Disto::DISTO_DISTANCE_30; break;
    case DISTO_WORD_DISTANCE_32: distance.kind = Ventrix::Disto::DISTO_DISTANCE_32; break;
    // Any index other than 30 or 32 is marked as 31, so callers should pass distance words only.
    default: distance.kind = Ventrix::Disto::DISTO_DISTANCE_31; break;
    }
    distance.information = distanceWord.information;
    distance.unitCode = distanceWord.unitCode;
    distance.distance = distanceWord.GetMeasurement();
    const auto extras = std::find_if(words.begin(), words.end(),
                                     [](const DistoDataWord& w) { return w.wordIndex == DISTO_WORD_EXTRAS; });
    if (extras != words.end()) {
        // Costs 100 ms for each distance: a reply with two distance words and a word 51 holds the
        // thread for 200 ms.
        extras->GetPair(distance.firstExtra, distance.secondExtra);
    }
    return distance;
}

void PumpMessagesFor(std::int32_t pauseMs)
{
    bool paused = false;
    for (;;) {
        MSG message;
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // The pause comes once and paused is never reset, so messages that arrived during it
            // are dispatched and the next empty look ends the loop. A steady stream of messages
            // can keep it going longer than pauseMs.
            if (paused) {
                return;
            }
            Sleep(static_cast<DWORD>(pauseMs));
            paused = true;
            continue;
        }
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
