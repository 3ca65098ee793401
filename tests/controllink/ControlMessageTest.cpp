#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "controllink/ControlMessage.h"
#include "formats/MemoryStream.h"
#include "tests/controllink/SketchDataSample.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The frame the link carries: type id 1, the code, then the payload.
template <class Code>
Bytes Frame(const ControlMessage<Code>& message)
{
    MemoryOutStream out;
    out.Put(std::int32_t{1}).Put(static_cast<std::int32_t>(message.code));
    const Bytes payload = message.Payload();
    out.WriteBytes(payload.data(), payload.size());
    return out.Take();
}

ControlRequestMessage Request(ControlRequest code)
{
    return ControlRequestMessage{.code = code};
}

ControlRequestMessage PathRequest(ControlRequest code, std::u16string path)
{
    return ControlRequestMessage{.code = code, .path = std::move(path)};
}

ControlNoticeMessage Notice(ControlNotice code)
{
    return ControlNoticeMessage{.code = code};
}

Bytes Concat(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

template <class Code>
struct Golden {
    ControlMessage<Code> message;
    Bytes frame;
};

// Writes each message, compares its frame, reads the payload back and
// writes it again.
template <class Code>
void ExpectGoldenRoundTrips(const std::vector<Golden<Code>>& rows)
{
    for (const auto& [message, frame] : rows) {
        SCOPED_TRACE(testing::Message() << "code " << static_cast<int>(message.code) << ", " << frame.size() << " bytes");
        EXPECT_EQ(Frame(message), frame);
        const Bytes payload(frame.begin() + 8, frame.end());
        const auto read = ControlMessage<Code>::Read(static_cast<std::int32_t>(message.code), payload);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->code, message.code);
        EXPECT_EQ(read->Payload(), payload);
    }
}

TEST(ControlMessages, RequestsTravelAsTheirByteImages)
{
    ControlRequestMessage noFile = Request(ControlRequest::LoadSketch);
    noFile.pathOmitted = true;
    ExpectGoldenRoundTrips<ControlRequest>({
        {PathRequest(ControlRequest::LoadSketch, u"A"), {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0x41, 0, 0, 0}},
        {PathRequest(ControlRequest::LoadSketch, u"\\x.pvn"),
            {1, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0x5C, 0, 0x78, 0, 0x2E, 0, 0x70, 0, 0x76, 0, 0x6E, 0, 0, 0}},
        {noFile, {1, 0, 0, 0, 0, 0, 0, 0}},
        {ControlRequestMessage{.code = ControlRequest::SetMenus, .menus = 0x80B},
            {1, 0, 0, 0, 1, 0, 0, 0, 0x0B, 0x08, 0, 0}},
        {Request(ControlRequest::GetSketchData), {1, 0, 0, 0, 2, 0, 0, 0}},
        {Request(ControlRequest::GetMenus), {1, 0, 0, 0, 3, 0, 0, 0}},
        {Request(ControlRequest::SetDefineOnNew), {1, 0, 0, 0, 4, 0, 0, 0, 0, 0}},
        {ControlRequestMessage{.code = ControlRequest::SetDefineOnNew, .defineOnNew = -1},
            {1, 0, 0, 0, 4, 0, 0, 0, 0xFF, 0xFF}},
        {Request(ControlRequest::GetDefineOnNew), {1, 0, 0, 0, 5, 0, 0, 0}},
        {PathRequest(ControlRequest::ExportPng, u""), {1, 0, 0, 0, 6, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {PathRequest(ControlRequest::ExportBmp, u"\u00e9"), {1, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0, 0xE9, 0, 0, 0}},
    });
}

TEST(ControlMessages, NoticesTravelAsTheirByteImages)
{
    ExpectGoldenRoundTrips<ControlNotice>({
        {ControlNoticeMessage{.code = ControlNotice::SketchData, .sketchData = OneAreaSketch()},
            Concat({1, 0, 0, 0, 0, 0, 0, 0}, OneAreaSketchImage)},
        {ControlNoticeMessage{.code = ControlNotice::SketchData},
            {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {Notice(ControlNotice::SketchSaved), {1, 0, 0, 0, 1, 0, 0, 0}},
        {Notice(ControlNotice::SketchClosed), {1, 0, 0, 0, 2, 0, 0, 0}},
        {Notice(ControlNotice::SketchOpened), {1, 0, 0, 0, 3, 0, 0, 0}},
        {Notice(ControlNotice::ProgramClosing), {1, 0, 0, 0, 4, 0, 0, 0}},
        {ControlNoticeMessage{.code = ControlNotice::MenusValue, .menus = MenuValues_Open | MenuValues_SaveAs},
            {1, 0, 0, 0, 5, 0, 0, 0, 0x0A, 0, 0, 0}},
        {ControlNoticeMessage{.code = ControlNotice::DefineOnNewValue, .defineOnNew = 1},
            {1, 0, 0, 0, 6, 0, 0, 0, 1, 0}},
        {Notice(ControlNotice::SmartMinimize), {1, 0, 0, 0, 7, 0, 0, 0}},
        {Notice(ControlNotice::SketchImported), {1, 0, 0, 0, 8, 0, 0, 0}},
    });
}

TEST(ControlMessages, PayloadsReadAsTheirValues)
{
    const auto sketch = ControlNoticeMessage::Read(0, OneAreaSketchImage);
    ASSERT_TRUE(sketch);
    EXPECT_EQ(sketch->sketchData.GetPageCount(), 1);
    EXPECT_EQ(sketch->sketchData.GetFileName(), u"\\a.pvn");
    AreaCommunication area;
    sketch->sketchData.GetAreas().GetAt(area, 0);
    EXPECT_EQ(area.code, u"GLA1");
    EXPECT_EQ(area.size, 1200.5);

    // A path sent without payload, or with a count of 0, names no file; the
    // text ends at the first NUL.
    const auto noFile = ControlRequestMessage::Read(0, {});
    ASSERT_TRUE(noFile);
    EXPECT_TRUE(noFile->pathOmitted);
    EXPECT_EQ(noFile->path, u"");
    const auto zeroCount = ControlRequestMessage::Read(6, Bytes{0, 0, 0, 0});
    ASSERT_TRUE(zeroCount);
    EXPECT_EQ(zeroCount->path, u"");
    const auto cut = ControlRequestMessage::Read(7, Bytes{3, 0, 0, 0, 0x41, 0, 0, 0, 0x42, 0});
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->path, u"A");

    const auto menus = ControlRequestMessage::Read(1, Bytes{0x0B, 0x08, 0, 0});
    ASSERT_TRUE(menus);
    EXPECT_EQ(menus->menus, MenuValues_New | MenuValues_Open | MenuValues_SaveAs | MenuValues_Import);
    const auto flag = ControlNoticeMessage::Read(6, Bytes{0xFE, 0xFF});
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->defineOnNew, -2);
}

struct Refused {
    const char* what;
    std::int32_t code;
    Bytes payload;
};

TEST(ControlMessages, UnknownCodesAndMisshapenPayloadsAreRefused)
{
    const Refused requests[] = {
        {"code past the table", 8, {}},
        {"negative code", -1, {}},
        {"mask cut short", 1, {0x0B, 0x08, 0}},
        {"mask with more after it", 1, {0x0B, 0x08, 0, 0, 0}},
        {"flag cut short", 4, {1}},
        {"flag as an int32", 4, {1, 0, 0, 0}},
        {"bytes after a request without payload", 3, {0}},
        {"path count cut short", 0, {2, 0}},
        {"path count past the data", 0, {0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0}},
        {"negative path count", 6, {0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0}},
        {"path units cut short", 7, {2, 0, 0, 0, 0x41, 0, 0}},
        {"bytes after the path", 0, {2, 0, 0, 0, 0x41, 0, 0, 0, 0}},
    };
    for (const auto& row : requests)
        EXPECT_FALSE(ControlRequestMessage::Read(row.code, row.payload)) << row.what;

    const Bytes cutShort(OneAreaSketchImage.begin(), OneAreaSketchImage.end() - 1);
    Bytes hugeAreaCount{1, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    hugeAreaCount.insert(hugeAreaCount.end(), {0xFF, 0xFF, 0xFF, 0x7F});
    const Refused notices[] = {
        {"code past the table", 9, {}},
        {"sketch data cut short", 0, cutShort},
        {"bytes after the sketch data", 0, Concat(OneAreaSketchImage, {0})},
        {"area count past the data", 0, hugeAreaCount},
        {"sketch data missing", 0, {}},
        {"mask missing", 5, {}},
        {"flag with more after it", 6, {1, 0, 0}},
        {"bytes after a notice without payload", 1, {0, 0, 0, 0}},
    };
    for (const auto& row : notices)
        EXPECT_FALSE(ControlNoticeMessage::Read(row.code, row.payload)) << row.what;
}

// Stands in for the window-message link.
class RecordingLink : public ControlLink {
public:
    LRESULT Send(std::int32_t code, std::span<const std::uint8_t> payload) override
    {
        sent.emplace_back(code, Bytes(payload.begin(), payload.end()));
        return result;
    }

    LRESULT result = 1;
    std::vector<std::pair<std::int32_t, Bytes>> sent;
};

TEST(ControlMessages, SendingHandsTheCodeAndPayloadToTheLink)
{
    RecordingLink link;
    link.result = 7;
    EXPECT_EQ(PathRequest(ControlRequest::LoadSketch, u"A").Send(link), 7);
    link.result = 0;
    const ControlNoticeMessage sketch{.code = ControlNotice::SketchData, .sketchData = OneAreaSketch()};
    EXPECT_EQ(sketch.Send(link), 0);
    ASSERT_EQ(link.sent.size(), 2u);
    EXPECT_EQ(link.sent[0], (std::make_pair(std::int32_t{0}, Bytes{2, 0, 0, 0, 0x41, 0, 0, 0})));
    EXPECT_EQ(link.sent[1], std::make_pair(std::int32_t{0}, OneAreaSketchImage));
}

} // namespace
