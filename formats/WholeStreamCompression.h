// Whole-stream compression of desktop sketch files with zlib's deflate:
// the entire input is read into memory and the entire result produced
// before anything is written to the output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "formats/DesktopStream.h"

namespace WholeStream {
// Results besides zlib's own codes (-3 damaged data, -4 lack of memory,
// -5 no progress possible, a stream cut off included).
constexpr int kSuccess = 1;
constexpr int kNoInput = -1; // empty input, or no buffer could be had
// Raw deflate: no header and no checksum.
constexpr bool kRaw = true;
constexpr int kDefaultLevel = -1;
// Output grows in steps of this many bytes at least.
constexpr std::size_t kStep = 65535;
// Sketch files inflate to a few megabytes; more than this is refused as
// lack of memory, so that a small crafted file cannot exhaust it.
constexpr std::size_t kMaxInflatedBytes = std::size_t{64} << 20;
// The most either direction handles at all.
constexpr std::size_t kMaxBytes = std::size_t{1} << 30;
} // namespace WholeStream

using ZeroedBuffer = std::unique_ptr<std::uint8_t[]>;

// n + 1 zeroed bytes, or null with n set to 0.
ZeroedBuffer AllocateZeroedBuffer(std::size_t& n);

// Run the codec over memory. On entry output holds an empty buffer of
// outputLength bytes (plus the spare one); on success it holds the result
// and outputLength its length, otherwise nothing. Inflating past limit
// bytes fails with -4; an input past WholeStream::kMaxBytes or a missing
// output buffer gives -1.
int InflateBuffer(const std::uint8_t* input, std::size_t inputLength, ZeroedBuffer& output, std::size_t& outputLength,
                  bool raw, std::size_t limit = WholeStream::kMaxInflatedBytes);
int DeflateBuffer(const std::uint8_t* input, std::size_t inputLength, ZeroedBuffer& output, std::size_t& outputLength,
                  int level, bool raw);

// Read all of in (from its start), run the codec and, only on success,
// write exactly the result to out. Returns WholeStream::kSuccess or the
// code that ended the work.
int InflateWholeStream(DesktopOutStream& out, DesktopInStream& in, bool raw,
                       std::size_t limit = WholeStream::kMaxInflatedBytes);
int DeflateWholeStream(DesktopOutStream& out, DesktopInStream& in, bool raw, int level);
