/*
 * Collects one reply from the meter byte by byte and classifies it by its first characters. Read
 * drives the sequence Start, Append, Finish; the class is valid only after Finish, which also
 * writes the terminating NUL.
 */
#include "distometer/DistoReplyLine.h"

#include <algorithm>

namespace {

constexpr unsigned char LineFeed = 10;

char16_t Widen(unsigned char byte)
{
    // The step through signed char copies the top bit upwards: byte 0xE4 becomes 0xFFE4, while
    // 0x41 stays 0x0041.
    return static_cast<char16_t>(static_cast<std::int16_t>(static_cast<signed char>(byte)));
}

} // namespace

std::int32_t ClassifyDistoReply(const char16_t* text)
{
    if (!text || text[0] == 0) {
        return DISTO_REPLY_EMPTY;
    }
    if (text[0] == u'?') {
        return DISTO_REPLY_QUERY;
    }
    if (text[0] == u'@' && text[1] == u'E') {
        return DISTO_REPLY_ERROR;
    }
    if (text[0] >= u'0' && text[0] <= u'9') {
        return DISTO_REPLY_DATA;
    }
    if (text[0] == u'!') {
        return DISTO_REPLY_NOTICE;
    }
    return DISTO_REPLY_OTHER;
}

void DistoReplyLine::Start()
{
    if (!text_) {
        text_ = std::make_unique<char16_t[]>(InitialCapacity);
        capacity_ = InitialCapacity;
    }
    length_ = 0;
    text_[0] = 0;
}

void DistoReplyLine::Grow()
{
    const std::uint32_t capacity = std::min(capacity_ * 2, MaxCapacity);
    auto text = std::make_unique<char16_t[]>(capacity);
    std::copy_n(text_.get(), capacity_, text.get());
    text_ = std::move(text);
    capacity_ = capacity;
}

bool DistoReplyLine::Append(char16_t unit)
{
    // One unit stays reserved for the NUL: with 32 units the 32nd character triggers the doubling
    // to 64, and at 1024 units the 1024th is refused.
    if (length_ + 1 >= capacity_) {
        if (capacity_ >= MaxCapacity) {
            return false;
        }
        Grow();
    }
    text_[length_++] = unit;
    return true;
}

void DistoReplyLine::Finish()
{
    if (length_ + 1 == capacity_ && capacity_ < MaxCapacity) {
        Grow();
    }
    text_[length_] = 0;
    // A line with no characters is OTHER; EMPTY needs a received NUL at the front.
    replyClass = length_ > 0 ? ClassifyDistoReply(text_.get()) : DISTO_REPLY_OTHER;
}

void DistoReplyLine::Read(const std::function<bool(unsigned char&)>& readByte)
{
    Start();
    unsigned char byte = 0;
    while (readByte(byte) && byte != LineFeed) {
        if (!Append(Widen(byte))) {
            // The count starts at 1 because the byte Append refused is already dropped.
            for (std::uint32_t dropped = 1; dropped < MaxCapacity && readByte(byte) && byte != LineFeed; ++dropped) {
            }
            break;
        }
    }
    Finish();
}

void DistoReplyLine::Free()
{
    text_.reset();
    capacity_ = 0;
    length_ = 0;
}
