// Feeds arbitrary bytes to the control link's frame reader, and the frame's
// code and payload to both sides' message readers, the way a received frame
// reaches the program (requests) and the control (notices). A message that
// is accepted must write back to a payload that reads again and writes the
// same bytes once more.
#include <cstddef>
#include <cstdint>
#include <span>

#include "controllink/ControlMessage.h"
#include "controllink/WMCommunicationEvent.h"
#include "formats/MemoryStream.h"

namespace {

template <class Message>
void ReadAndWriteBack(const WMCommunicationEvent& frame)
{
    const auto message = Message::Read(frame.Code(), frame.Payload());
    if (!message)
        return;
    const std::vector<std::uint8_t> written = message->Payload();
    const auto again = Message::Read(frame.Code(), written);
    if (!again || again->Payload() != written)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryInStream in(std::span<const std::uint8_t>(data, size));
    const std::unique_ptr<WMCommunicationEvent> frame = WMCommunicationEventFactory().Create(in);
    if (!frame)
        return 0;
    ReadAndWriteBack<ControlRequestMessage>(*frame);
    ReadAndWriteBack<ControlNoticeMessage>(*frame);
    return 0;
}
