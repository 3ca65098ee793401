// One reply line of the laser meter, and the classes of reply lines.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// Reply classes, decided by the first characters of a line.
constexpr std::int32_t DISTO_REPLY_OTHER = 0;  // any other text; also nothing read
constexpr std::int32_t DISTO_REPLY_EMPTY = 1;  // starts with NUL
constexpr std::int32_t DISTO_REPLY_QUERY = 2;  // "?"
constexpr std::int32_t DISTO_REPLY_ERROR = 3;  // "@E" and a three-digit error number
constexpr std::int32_t DISTO_REPLY_NOTICE = 4; // "!"
constexpr std::int32_t DISTO_REPLY_DATA = 5;   // a digit: one or more data words

std::int32_t ClassifyDistoReply(const char16_t* text);

// The buffer one reply line is read into: the line without its line feed,
// NUL-terminated. The buffer starts at 32 units and doubles as the line
// grows, up to MaxCapacity; a longer line keeps what fits.
class DistoReplyLine {
public:
    static constexpr std::uint32_t InitialCapacity = 32;
    static constexpr std::uint32_t MaxCapacity = 1024;

    std::int32_t replyClass = DISTO_REPLY_OTHER;

    // Null until the first read.
    const char16_t* Text() const { return text_.get(); }
    std::uint32_t Length() const { return length_; }
    std::uint32_t Capacity() const { return capacity_; }

    // Empties the line, allocating the buffer on first use.
    void Start();
    // Adds a character; false when the line is full.
    bool Append(char16_t unit);
    // Terminates the line and sets its class.
    void Finish();
    // Reads one line from readByte (false at a time-out): every byte up to
    // a line feed, widened with sign extension. A line longer than the
    // buffer keeps its start; at most MaxCapacity more bytes are dropped
    // looking for its end, so that a line that never ends cannot hold the
    // caller.
    void Read(const std::function<bool(unsigned char&)>& readByte);
    void Free();

private:
    void Grow();

    std::unique_ptr<char16_t[]> text_;
    std::uint32_t capacity_ = 0;
    std::uint32_t length_ = 0;
};
