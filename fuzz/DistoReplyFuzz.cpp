// Feeds arbitrary bytes to the meter's reply reader as a port would deliver
// them: line by line, each line raised as the poll raises it, with handlers
// that take every value a reply can carry. The pauses the meter asks for
// pass on a virtual clock.
#include <cstddef>
#include <cstdint>

#include "distometer/DistoDevice.h"
#include "distometer/DistoReplyLine.h"
#include "distometer/DistoResponse.h"
#include "platform/time.h"

namespace {

volatile float sink = 0.0f;

struct Taker {
    void Distance(const Ventrix::Disto::DistoDistance& distance)
    {
        sink = distance.distance + static_cast<float>(distance.firstExtra + distance.secondExtra);
    }
    void Key(const Ventrix::Disto::DistoKey& key) { sink = static_cast<float>(key.keyCode); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static DistoDevice* device = [] {
        SetClock(new VirtualClock);
        static Taker taker;
        Ventrix::System::EventHandler1<const Ventrix::Disto::DistoDistance&> onDistance;
        onDistance.Bind(&taker, &Taker::Distance);
        Ventrix::System::EventHandler1<const Ventrix::Disto::DistoKey&> onKey;
        onKey.Bind(&taker, &Taker::Key);
        auto* made = new DistoDevice;
        made->distance30Event.Add(onDistance);
        made->distance31Event.Add(onDistance);
        made->distance32Event.Add(onDistance);
        made->keyEvent.Add(onKey);
        return made;
    }();
    std::size_t position = 0;
    const auto readByte = [&](unsigned char& byte) {
        if (position == size)
            return false;
        byte = data[position++];
        return true;
    };
    DistoReplyLine line;
    do {
        line.Read(readByte);
        device->RaiseReply(line);
        // How a connect reads the device type out of a reply.
        const Ventrix::Disto::DistoResponse response(line.replyClass, line.Text(), line.Length() + 1);
        for (const DistoDataWord& word : response.GetDataWords()) {
            float value = 0.0f;
            ParseDistoValue(word, value);
            std::int32_t first = 0;
            std::int32_t second = 0;
            word.GetPair(first, second);
            sink = value + static_cast<float>(word.GetInteger() + first + second);
        }
    } while (position < size);
    return 0;
}
