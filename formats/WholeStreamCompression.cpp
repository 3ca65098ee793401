#include "formats/WholeStreamCompression.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;

// The codec's view of the output buffer, set up after every growth.
void PointOutput(z_stream& stream, std::uint8_t* buffer, std::size_t length)
{
    stream.next_out = buffer + stream.total_out;
    stream.avail_out = static_cast<uInt>(length - stream.total_out);
}

// Grows the output by doubling, at least by one step and at most to cap,
// so that large results cost linear time. Returns 0, or Z_MEM_ERROR with
// the buffer emptied when no larger buffer can be had or cap is reached.
int GrowOutputBuffer(z_stream& stream, ZeroedBuffer& output, std::size_t& outputLength, std::size_t cap)
{
    std::size_t length = std::min(std::max(outputLength * 2, outputLength + WholeStream::kStep), cap);
    ZeroedBuffer grown = length > outputLength ? AllocateZeroedBuffer(length) : nullptr;
    if (!grown) {
        output.reset();
        outputLength = 0;
        return Z_MEM_ERROR;
    }
    std::memcpy(grown.get(), output.get(), stream.total_out);
    output = std::move(grown);
    outputLength = length;
    PointOutput(stream, output.get(), outputLength);
    return Z_OK;
}

// What the codec can take in one go, with an output buffer to start from.
bool Usable(std::size_t inputLength, const ZeroedBuffer& output, std::size_t outputLength)
{
    return inputLength <= WholeStream::kMaxBytes && output && outputLength > 0 && outputLength <= WholeStream::kMaxBytes;
}

void SetUp(z_stream& stream, const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output,
           std::size_t outputLength)
{
    stream = z_stream{};
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = static_cast<uInt>(inputLength);
    PointOutput(stream, output, outputLength);
}

// The result of a codec run: the output on success, nothing otherwise.
int Finish(int result, const z_stream& stream, ZeroedBuffer& output, std::size_t& outputLength)
{
    if (result != WholeStream::kSuccess) {
        output.reset();
        outputLength = 0;
        return result;
    }
    outputLength = stream.total_out;
    return result;
}

// One byte over the limit tells a result that is too large.
std::size_t InflateCap(std::size_t limit)
{
    return std::min(limit, WholeStream::kMaxBytes - 1) + 1;
}

std::size_t InitialOutputLength(std::size_t inputLength, std::size_t cap)
{
    return std::min((inputLength / WholeStream::kStep) * WholeStream::kStep + WholeStream::kStep, cap);
}

} // namespace

ZeroedBuffer AllocateZeroedBuffer(std::size_t& n)
{
    ZeroedBuffer buffer(n <= WholeStream::kMaxBytes ? new (std::nothrow) std::uint8_t[n + 1]() : nullptr);
    if (!buffer) {
        n = 0;
    }
    return buffer;
}

int InflateBuffer(const std::uint8_t* input, std::size_t inputLength, ZeroedBuffer& output, std::size_t& outputLength,
                  bool raw, std::size_t limit)
{
    const std::size_t cap = InflateCap(limit);
    if (!Usable(inputLength, output, outputLength)) {
        return WholeStream::kNoInput;
    }
    z_stream stream;
    SetUp(stream, input, inputLength, output.get(), outputLength);
    int result = inflateInit2(&stream, raw ? -kWindowBits : kWindowBits);
    if (result != Z_OK) {
        return Finish(result, stream, output, outputLength);
    }
    for (;;) {
        result = inflate(&stream, Z_FULL_FLUSH);
        if (result != Z_OK) {
            break;
        }
        if (stream.avail_out == 0) {
            result = GrowOutputBuffer(stream, output, outputLength, cap);
            if (result != Z_OK) {
                break;
            }
        } else if (stream.avail_in == 0) {
            // All input taken and the stream has not ended: only the finish
            // can end it, and a stream that was cut off fails here.
            result = inflate(&stream, Z_FINISH);
            if (result == Z_OK) {
                result = Z_BUF_ERROR;
            }
            break;
        }
    }
    if (result == Z_STREAM_END && stream.total_out >= cap) {
        result = Z_MEM_ERROR;
    }
    inflateEnd(&stream);
    return Finish(result, stream, output, outputLength);
}

int DeflateBuffer(const std::uint8_t* input, std::size_t inputLength, ZeroedBuffer& output, std::size_t& outputLength,
                  int level, bool raw)
{
    if (!Usable(inputLength, output, outputLength)) {
        return WholeStream::kNoInput;
    }
    z_stream stream;
    SetUp(stream, input, inputLength, output.get(), outputLength);
    int result = deflateInit2(&stream, level, Z_DEFLATED, raw ? -kWindowBits : kWindowBits, kMemoryLevel,
                              Z_DEFAULT_STRATEGY);
    if (result != Z_OK) {
        return Finish(result, stream, output, outputLength);
    }
    for (;;) {
        result = deflate(&stream, stream.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (result != Z_OK) {
            break;
        }
        if (stream.avail_out == 0) {
            result = GrowOutputBuffer(stream, output, outputLength, WholeStream::kMaxBytes);
            if (result != Z_OK) {
                break;
            }
        }
    }
    deflateEnd(&stream);
    return Finish(result, stream, output, outputLength);
}

namespace {

// Reads the whole input, runs the codec and writes its result on success.
template <class Run>
int RunWholeStream(DesktopOutStream& out, DesktopInStream& in, std::size_t outputCap, Run run)
{
    in.StepBack(static_cast<std::size_t>(in.Position()));
    const std::uint64_t size = in.Remaining();
    if (size == 0 || size >= WholeStream::kMaxBytes) {
        return WholeStream::kNoInput;
    }
    std::size_t inputLength = static_cast<std::size_t>(size);
    ZeroedBuffer input = AllocateZeroedBuffer(inputLength);
    if (!input || !in.ReadBytes(input.get(), inputLength)) {
        return WholeStream::kNoInput;
    }
    std::size_t outputLength = InitialOutputLength(inputLength, outputCap);
    ZeroedBuffer output = AllocateZeroedBuffer(outputLength);
    if (!output) {
        return WholeStream::kNoInput;
    }
    const int result = run(input.get(), inputLength, output, outputLength);
    if (result == WholeStream::kSuccess) {
        out.WriteBytes(output.get(), outputLength);
    }
    return result;
}

} // namespace

int InflateWholeStream(DesktopOutStream& out, DesktopInStream& in, bool raw, std::size_t limit)
{
    return RunWholeStream(out, in, InflateCap(limit),
                          [&](const std::uint8_t* input, std::size_t length, ZeroedBuffer& output, std::size_t& outputLength) {
                              return InflateBuffer(input, length, output, outputLength, raw, limit);
                          });
}

int DeflateWholeStream(DesktopOutStream& out, DesktopInStream& in, bool raw, int level)
{
    return RunWholeStream(out, in, WholeStream::kMaxBytes,
                          [&](const std::uint8_t* input, std::size_t length, ZeroedBuffer& output, std::size_t& outputLength) {
                              return DeflateBuffer(input, length, output, outputLength, level, raw);
                          });
}
