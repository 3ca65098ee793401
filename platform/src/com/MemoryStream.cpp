// A stream over bytes in memory.
#include <cstring>
#include <vector>

#include "platform/ole.h"

namespace {

// Implements a COM stream over a growable byte vector. Read, Write and Seek share one position,
// which Seek may place past the end; reading there yields nothing, and writing there grows the
// vector first. CreateMemoryStream returns an empty stream holding one reference, which belongs to
// the caller, and the last Release deletes the object with its bytes.
class MemoryStream final : public IStream {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream) {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT Read(void* data, ULONG size, ULONG* read) override
    {
        if (data == nullptr && size > 0)
            return E_POINTER;
        // The comparison keeps the unsigned subtraction from wrapping when the position lies past
        // the end.
        const std::size_t left = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
        const ULONG count = static_cast<ULONG>(size < left ? size : left);
        if (count > 0)
            std::memcpy(data, bytes_.data() + position_, count);
        position_ += count;
        if (read)
            *read = count;
        // A short read is S_FALSE, which still counts as success, so callers that need all the
        // bytes must check the count.
        return count == size ? S_OK : S_FALSE;
    }
    HRESULT Write(const void* data, ULONG size, ULONG* written) override
    {
        if (data == nullptr && size > 0)
            return E_POINTER;
        // Growing also fills any gap with zeros: with 4 bytes stored and the position at 6,
        // writing 2 bytes makes the size 8 and leaves bytes 4 and 5 zero.
        if (bytes_.size() < position_ + size)
            bytes_.resize(position_ + size);
        if (size > 0)
            std::memcpy(bytes_.data() + position_, data, size);
        position_ += size;
        if (written)
            *written = size;
        return S_OK;
    }
    HRESULT Seek(std::int64_t move, DWORD origin, std::uint64_t* position) override
    {
        std::int64_t base = 0;
        if (origin == STREAM_SEEK_CUR)
            base = static_cast<std::int64_t>(position_);
        else if (origin == STREAM_SEEK_END)
            base = static_cast<std::int64_t>(bytes_.size());
        else if (origin != STREAM_SEEK_SET)
            return STG_E_INVALIDFUNCTION;
        // Only a target before the start is refused; the end sets no limit, and seeking does not
        // change the size.
        if (base + move < 0)
            return STG_E_INVALIDFUNCTION;
        position_ = static_cast<std::size_t>(base + move);
        if (position)
            *position = position_;
        return S_OK;
    }

private:
    ~MemoryStream() = default;

    ULONG references_ = 0;
    std::vector<BYTE> bytes_;
    std::size_t position_ = 0;
};

} // namespace

HRESULT CreateMemoryStream(IStream** stream)
{
    if (stream == nullptr)
        return E_POINTER;
    *stream = new (std::nothrow) MemoryStream;
    if (*stream == nullptr)
        return E_OUTOFMEMORY;
    (*stream)->AddRef();
    return S_OK;
}
