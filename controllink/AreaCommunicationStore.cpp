/*
 * Keeps area records in a vector and gives out copies by index, by a cursor walk, or summed into
 * one record. A walk has to begin with GetFirst, as GetNext returns an empty record while no
 * cursor is set. Add leaves the cursor alone, whereas Assign and Read go through RemoveAll and end
 * any walk.
 */
#include "controllink/AreaCommunicationStore.h"

#include <new>

std::int32_t AreaCommunicationStore::Add(const AreaCommunication& record)
{
    try {
        records_.push_back(record);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

void AreaCommunicationStore::GetAt(AreaCommunication& out, std::uint32_t index) const
{
    out = index < records_.size() ? records_[index] : AreaCommunication{};
}

void AreaCommunicationStore::GetFirst(AreaCommunication& out)
{
    position_ = 0;
    cursor_ = NoRecord;
    out = AreaCommunication{};
    if (records_.empty())
        return;
    cursor_ = 0;
    position_ = 1;
    out = records_.front();
}

void AreaCommunicationStore::GetNext(AreaCommunication& out)
{
    out = AreaCommunication{};
    // Must precede the bounds test: NoRecord + 1 wraps to 0 and would pass it.
    if (cursor_ == NoRecord)
        return;
    if (cursor_ + 1 >= records_.size()) {
        // With three records, the fourth call of a walk lands here: the position stays 3 and later
        // calls stay empty until GetFirst.
        cursor_ = NoRecord;
        return;
    }
    ++cursor_;
    ++position_;
    out = records_[cursor_];
}

void AreaCommunicationStore::Totals(AreaCommunication& out, const AreaCommunication& query) const
{
    // Name, page, index and multiplier come back as the query had them; the multiplier is not
    // applied to the sums.
    out = query;
    out.size = 0.0;
    out.perimeter = 0.0;
    for (const AreaCommunication& record : records_) {
        if (query.code.empty() || record.code == query.code) {
            out.perimeter += record.perimeter;
            out.size += record.size;
        }
    }
}

AreaCommunicationStore& AreaCommunicationStore::Assign(const AreaCommunicationStore& other)
{
    // Without this test RemoveAll would empty the source as well.
    if (&other == this)
        return *this;
    RemoveAll();
    for (const AreaCommunication& record : other.records_)
        Add(record);
    return *this;
}

void AreaCommunicationStore::RemoveAll()
{
    records_.clear();
    cursor_ = NoRecord;
    position_ = 0;
}

bool AreaCommunicationStore::Read(DesktopInStream& in)
{
    RemoveAll();
    std::int32_t count = 0;
    if (!in.Get(count))
        return false;
    // The count comes from the peer: records are read while data lasts,
    // never reserved ahead.
    for (std::int32_t i = 0; i < count; ++i) {
        AreaCommunication record;
        // Records already read stay: a count of 3 with data for two leaves two and returns false.
        // A negative count reads none and returns true.
        if (!record.Read(in))
            return false;
        Add(record);
    }
    return true;
}

void AreaCommunicationStore::Write(DesktopOutStream& out) const
{
    out.Put(Count());
    for (const AreaCommunication& record : records_)
        record.Write(out);
}
