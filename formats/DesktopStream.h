// Byte streams of the desktop formats: little-endian fields read and written
// one after another, with the one-byte step back that the lists need.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

// A desktop file that cannot be read: an unknown string tag, a length or
// count larger than the data, records nested too deeply.
class DesktopFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DesktopInStream {
public:
    // Lists inside lists (poly-lines, blocks, area-code members) deeper than
    // this are refused, so that a crafted file cannot exhaust the stack.
    static constexpr int kMaxNesting = 32;

    DesktopInStream() = default;
    DesktopInStream(const DesktopInStream&) = delete;
    DesktopInStream& operator=(const DesktopInStream&) = delete;
    virtual ~DesktopInStream() = default;

    virtual std::uint64_t Position() const = 0;
    virtual std::uint64_t Remaining() const = 0;
    virtual void StepBack(std::size_t count) = 0;
    bool AtEnd() const { return Remaining() == 0; }

    // True once a field ran past the end of the data; such a field keeps
    // its previous value.
    bool Truncated() const { return truncated_; }

    // All or nothing: when fewer bytes remain, they are consumed, the target
    // is left alone and the stream is marked truncated.
    bool ReadBytes(void* target, std::size_t count);

    template <class T>
    bool Get(T& value)
    {
        static_assert(std::is_integral_v<T> || std::is_same_v<T, double>);
        unsigned char bytes[sizeof(T)];
        if (!ReadBytes(bytes, sizeof(T))) {
            return false;
        }
        std::uint64_t bits = 0;
        for (std::size_t i = sizeof(T); i-- > 0;) {
            bits = (bits << 8) | bytes[i];
        }
        if constexpr (std::is_same_v<T, double>) {
            value = std::bit_cast<double>(bits);
        } else {
            value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
        }
        return true;
    }

    // Refuses a length or count whose data cannot be there.
    void Require(std::uint64_t bytes, const char* what) const;

    // Bounds the depth of nested lists for as long as it lives.
    class Nesting {
    public:
        explicit Nesting(DesktopInStream& stream);
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        ~Nesting() { --stream_.depth_; }

    private:
        DesktopInStream& stream_;
    };

protected:
    virtual std::size_t ReadSome(void* target, std::size_t count) = 0;

private:
    bool truncated_ = false;
    int depth_ = 0;
};

class DesktopOutStream {
public:
    DesktopOutStream() = default;
    DesktopOutStream(const DesktopOutStream&) = delete;
    DesktopOutStream& operator=(const DesktopOutStream&) = delete;
    virtual ~DesktopOutStream() = default;

    virtual void WriteBytes(const void* source, std::size_t count) = 0;
    // True once a write could not be completed.
    virtual bool Failed() const { return false; }

    template <class T>
    DesktopOutStream& Put(T value)
    {
        static_assert(std::is_integral_v<T> || std::is_same_v<T, double>);
        std::uint64_t bits = 0;
        if constexpr (std::is_same_v<T, double>) {
            bits = std::bit_cast<std::uint64_t>(value);
        } else {
            bits = static_cast<std::make_unsigned_t<T>>(value);
        }
        unsigned char bytes[sizeof(T)];
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
        }
        WriteBytes(bytes, sizeof(T));
        return *this;
    }
};
