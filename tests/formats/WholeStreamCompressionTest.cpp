// Whole-stream raw deflate and inflate.
#include <gtest/gtest.h>

#include <zlib.h>

#include <random>

#include "DesktopBytes.h"
#include "formats/WholeStreamCompression.h"

namespace {

// Runs bytes through DeflateWholeStream and InflateWholeStream in memory and checks the result
// codes and what was written. Deflate and Inflate wrap one call each and return both as an
// Outcome, so a test can show that a failed call left the output empty. The inputs are generated
// from fixed seeds, either random bytes that do not shrink or mostly spaces that shrink well,
// which makes each run repeatable. DeflatedZeros calls zlib directly to make a stream with a huge
// content without holding that content in memory.
Bytes RandomBytes(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (std::uint8_t& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// Text-like data that shrinks about twentyfold.
Bytes CompressibleBytes(std::size_t count)
{
    std::mt19937 random(7);
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        // About 31 bytes in 32 are spaces; the rest are one of a to d.
        bytes[i] = random() % 32 == 0 ? static_cast<std::uint8_t>('a' + random() % 4) : ' ';
    }
    return bytes;
}

struct Outcome {
    int result;
    Bytes output;
};

Outcome Deflate(const Bytes& input, bool raw = WholeStream::kRaw)
{
    MemoryInStream in(input);
    MemoryOutStream out;
    const int result = DeflateWholeStream(out, in, raw, WholeStream::kDefaultLevel);
    return {result, out.Take()};
}

Outcome Inflate(const Bytes& input, bool raw = WholeStream::kRaw, std::size_t limit = WholeStream::kMaxInflatedBytes)
{
    MemoryInStream in(input);
    MemoryOutStream out;
    const int result = InflateWholeStream(out, in, raw, limit);
    return {result, out.Take()};
}

// zeros bytes of zeros as one raw deflate stream, made piece by piece.
Bytes DeflatedZeros(std::size_t zeros)
{
    z_stream stream{};
    // Negative window bits make zlib write raw deflate with no header or trailer, as Inflate
    // expects by default.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    const Bytes chunk(1 << 20, 0);
    Bytes result;
    std::uint8_t out[1 << 16];
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        // For 2.5 MiB the rounds take 1 MiB, 1 MiB and 0.5 MiB; the last leaves zeros at 0, which
        // selects Z_FINISH and closes the stream.
        const std::size_t take = std::min(zeros, chunk.size());
        zeros -= take;
        stream.next_in = const_cast<Bytef*>(chunk.data());
        stream.avail_in = static_cast<uInt>(take);
        const int flush = zeros == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A full buffer may mean more output is waiting, so deflate is called again until it
        // leaves room.
        do {
            stream.next_out = out;
            stream.avail_out = sizeof out;
            status = deflate(&stream, flush);
            result.insert(result.end(), out, out + (sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return result;
}

TEST(WholeStreamCompression, EmptyInputGivesMinusOneAndNoOutput)
{
    EXPECT_EQ(Deflate({}).result, WholeStream::kNoInput);
    EXPECT_EQ(Inflate({}).result, WholeStream::kNoInput);
    EXPECT_TRUE(Inflate({}).output.empty());
}

TEST(WholeStreamCompression, RoundTripsAtTheBufferBoundaries)
{
    const Bytes inputs[] = {Bytes{42}, RandomBytes(65534, 1), RandomBytes(65535, 2), CompressibleBytes(65535),
                            RandomBytes(200000, 3), CompressibleBytes(1 << 20)};
    for (const Bytes& input : inputs) {
        SCOPED_TRACE(input.size());
        const Outcome deflated = Deflate(input);
        ASSERT_EQ(deflated.result, WholeStream::kSuccess);
        const Outcome inflated = Inflate(deflated.output);
        ASSERT_EQ(inflated.result, WholeStream::kSuccess);
        EXPECT_EQ(inflated.output, input);
    }
}

// Random data does not shrink, so its output outgrows the first buffer.
TEST(WholeStreamCompression, IncompressibleInputStillMakesOneCompleteStream)
{
    const Bytes input = RandomBytes(65534, 4);
    const Outcome deflated = Deflate(input);
    ASSERT_EQ(deflated.result, WholeStream::kSuccess);
    // A stored block costs 5 bytes on top of its data, so even a single one takes 65534 to 65539.
    EXPECT_GT(deflated.output.size(), 65535u);
    EXPECT_EQ(Inflate(deflated.output).output, input);
}

TEST(WholeStreamCompression, SmallFileInflatingFarPastTheFirstBufferYieldsExactlyItsBytes)
{
    const Bytes input = CompressibleBytes(204800);
    const Outcome deflated = Deflate(input);
    ASSERT_EQ(deflated.result, WholeStream::kSuccess);
    // Makes sure the input is less than one step, so that the output alone is what has to grow.
    ASSERT_LT(deflated.output.size(), WholeStream::kStep);
    const Outcome inflated = Inflate(deflated.output);
    EXPECT_EQ(inflated.result, WholeStream::kSuccess);
    ASSERT_EQ(inflated.output.size(), 204800u);
    EXPECT_EQ(inflated.output, input);
}

TEST(WholeStreamCompression, ZlibFramingIsUsedOnlyWhenAsked)
{
    const Bytes input = CompressibleBytes(5000);
    const Outcome framed = Deflate(input, false);
    ASSERT_EQ(framed.result, WholeStream::kSuccess);
    // 0x78 is the first byte of a zlib header for deflate with a 32 KiB window.
    EXPECT_EQ(framed.output[0], 0x78);
    EXPECT_EQ(Inflate(framed.output, false).output, input);

    // A raw stream has no header to check.
    const Outcome wrong = Inflate(Deflate(input).output, false);
    EXPECT_EQ(wrong.result, Z_DATA_ERROR);
    EXPECT_TRUE(wrong.output.empty());
}

// A stream that was cut off never counts as complete, wherever the cut.
TEST(WholeStreamCompression, TruncatedOrDamagedInputIsRefusedWithNoOutput)
{
    const Bytes whole = Deflate(CompressibleBytes(100000)).output;
    ASSERT_GT(whole.size(), 100u);
    std::vector<Bytes> bad;
    for (std::size_t keep : {std::size_t{1}, std::size_t{10}, whole.size() / 2, whole.size() - 1}) {
        bad.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
    }
    // Block type 3 does not exist.
    bad.push_back(Bytes(64, 0xFF));

    for (const Bytes& input : bad) {
        SCOPED_TRACE(input.size());
        const Outcome inflated = Inflate(input);
        EXPECT_NE(inflated.result, WholeStream::kSuccess);
        // Half a stream inflates to real bytes before its end is missed, so this holds only if
        // output waits for success.
        EXPECT_TRUE(inflated.output.empty());
    }
}

TEST(WholeStreamCompression, OutputPastTheLimitIsRefused)
{
    const Bytes input = CompressibleBytes(1000);
    const Bytes deflated = Deflate(input).output;
    // The limit is inclusive: 1000 bytes pass under a limit of 1000, and 999 refuses them.
    EXPECT_EQ(Inflate(deflated, WholeStream::kRaw, 1000).output, input);
    const Outcome over = Inflate(deflated, WholeStream::kRaw, 999);
    EXPECT_EQ(over.result, Z_MEM_ERROR);
    EXPECT_TRUE(over.output.empty());
}

TEST(WholeStreamCompression, DecompressionBombIsRefused)
{
    const Bytes bomb = DeflatedZeros(WholeStream::kMaxInflatedBytes + 1);
    // The file itself is small, so the refusal comes from the inflated size, one byte over the
    // limit.
    ASSERT_LT(bomb.size(), 200000u);
    const Outcome inflated = Inflate(bomb);
    EXPECT_EQ(inflated.result, Z_MEM_ERROR);
    EXPECT_TRUE(inflated.output.empty());
}

} // namespace
