// The sketch summary sent to a host control: page count, the sketch file's
// full path (empty before it is saved) and the area results. Its byte image
// is the page count, the path as a link string, then the store's image.
#pragma once

#include <cstdint>
#include <string>

#include "controllink/AreaCommunicationStore.h"

class ICCommunicationData {
public:
    ICCommunicationData() = default;
    ICCommunicationData(const AreaCommunicationStore& areas, std::int32_t pageCount, const std::u16string& fileName);
    ICCommunicationData(const ICCommunicationData& other) { Assign(other); }
    ICCommunicationData& operator=(const ICCommunicationData& other) { return Assign(other); }
    virtual ~ICCommunicationData() = default;

    virtual ICCommunicationData& Assign(const ICCommunicationData& other);
    // False when the data ended early; what was read stays.
    virtual bool Read(DesktopInStream& in);
    virtual void Write(DesktopOutStream& out) const;

    void SetSketchInfo(std::int32_t pageCount, const std::u16string& fileName);
    std::int32_t GetPageCount() const { return pageCount_; }
    const std::u16string& GetFileName() const { return fileName_; }
    AreaCommunicationStore& GetAreas() { return areas_; }
    const AreaCommunicationStore& GetAreas() const { return areas_; }

private:
    std::int32_t pageCount_ = 0;
    std::u16string fileName_;
    AreaCommunicationStore areas_;
};
