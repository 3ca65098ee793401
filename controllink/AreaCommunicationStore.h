// The area results of a sketch in list order, with a read cursor and the
// totals per area code; its byte image is the count, then every record.
#pragma once

#include <cstdint>
#include <vector>

#include "controllink/AreaCommunication.h"

class AreaCommunicationStore {
public:
    AreaCommunicationStore() = default;
    AreaCommunicationStore(const AreaCommunicationStore& other) { Assign(other); }
    AreaCommunicationStore& operator=(const AreaCommunicationStore& other) { return Assign(other); }
    virtual ~AreaCommunicationStore() = default;

    virtual std::int32_t Count() const { return static_cast<std::int32_t>(records_.size()); }
    // Appends a copy: 1, or 0 when it cannot be allocated.
    virtual std::int32_t Add(const AreaCommunication& record);
    // A copy of the record at the index, or an empty record; the cursor stays.
    virtual void GetAt(AreaCommunication& out, std::uint32_t index) const;
    virtual void GetFirst(AreaCommunication& out);
    // The record after the cursor, or an empty record with the position kept.
    virtual void GetNext(AreaCommunication& out);
    // 1-based position of the record last returned; 0 before the first.
    virtual std::int32_t GetPosition() const { return position_; }
    // The query with size and perimeter summed over the records of its code
    // (all records for an empty code, exact comparison).
    virtual void Totals(AreaCommunication& out, const AreaCommunication& query) const;
    virtual AreaCommunicationStore& Assign(const AreaCommunicationStore& other);
    // Replaces every record; a count that cannot be read counts as 0, and
    // reading stops at the end of the data. False when it ended early.
    virtual bool Read(DesktopInStream& in);
    virtual void Write(DesktopOutStream& out) const;

private:
    void RemoveAll();

    static constexpr std::size_t NoRecord = static_cast<std::size_t>(-1);

    std::vector<AreaCommunication> records_;
    std::size_t cursor_ = NoRecord;
    std::int32_t position_ = 0;
};
