// Feeds arbitrary bytes to the pocket file's record reader as a file body,
// then unpacks every record type from what was read and writes it back, so
// the unpackers and the writer see every list the reader can produce.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "objects/RecordPack.h"
#include "objects/RecordStream.h"

namespace {

class BytesSource : public RecordSource {
public:
    BytesSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint32_t RawRead(void* buffer, std::uint32_t length) override
    {
        // position_ never passes size_, so the subtraction cannot wrap. With 10 bytes and 8
        // already read, a request for 4 returns 2, and the next one returns 0.
        const std::size_t n = length < size_ - position_ ? length : size_ - position_;
        // An empty input may come with a null data_, which memcpy must not be given even for a
        // length of 0.
        if (n > 0)
            std::memcpy(buffer, data_ + position_, n);
        position_ += n;
        return static_cast<std::uint32_t>(n);
    }
    std::uint64_t RawRemaining() override { return size_ - position_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

class NullSink : public RecordSink {
public:
    // Reports the full length as taken, so no write looks short to the writer.
    std::uint32_t RawWrite(const void*, std::uint32_t length) override { return length; }
};

void UnpackEverything(LLIST& records)
{
    FontRecord font;
    UnpackFont(records, font);
    std::u16string text;
    Point2D position;
    UnpackText(records, text, position);
    UnpackTextBox(records);
    std::int32_t a = 0;
    std::int32_t b = 0;
    UnpackLabelHead(records, a, b);
    UnpackPen(records);
    Point2D first;
    Point2D second;
    UnpackLine(records, first, second);
    UnpackArc(records);
    UnpackBrush(records);
    UnpackRectangle(records);
    double radius = 0;
    UnpackCircle(records, first, radius);
    UnpackAreaBlock(records);
    // The caller owns the returned side; delete also accepts null.
    delete UnpackSide(records);
    UnpackPageUnit(records, a, b);
    UnpackHolderHeader(records);
    std::vector<std::uint8_t> blob;
    UnpackBlob(records, blob, a, b);
    // The label and cut calls work on view, because the caller still has to write and free
    // records.
    LLIST view = records;
    CutAfterLabels(view);
    // Ends at the first empty result, so each call has to take what it returns out of view.
    while (TakeLabelRecords(view).Count() > 0) {
    }
    // Starts again from the full list, since the loop above has taken records out of view.
    view = records;
    CutBeforeMark(1, view);
    CutAfterLastMark(3, view);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BytesSource source(data, size);
    LLIST records;
    if (!ReadRecords(source, records))
        return 0;
    UnpackEverything(records);
    NullSink sink;
    // Must come before FreeRecordList, as the writer still reads the records.
    WriteRecords(sink, records);
    FreeRecordList(records);
    return 0;
}
