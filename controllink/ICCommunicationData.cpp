/*
 * Bundles a sketch's page count, file name and area records into one payload; Write puts them in
 * that order and Read must follow it.
 */
#include "controllink/ICCommunicationData.h"

#include "controllink/LinkString.h"

ICCommunicationData::ICCommunicationData(
    const AreaCommunicationStore& areas, std::int32_t pageCount, const std::u16string& fileName)
    : pageCount_(pageCount), fileName_(fileName), areas_(areas)
{
}

ICCommunicationData& ICCommunicationData::Assign(const ICCommunicationData& other)
{
    if (&other == this)
        return *this;
    pageCount_ = other.pageCount_;
    fileName_ = other.fileName_;
    areas_.Assign(other.areas_);
    return *this;
}

bool ICCommunicationData::Read(DesktopInStream& in)
{
    // Every part is read even after a short one, so that the records are
    // always replaced.
    bool complete = in.Get(pageCount_);
    // The read stands left of && so that it runs even when complete is already false.
    complete = ReadLinkString(in, fileName_) && complete;
    return areas_.Read(in) && complete;
}

void ICCommunicationData::Write(DesktopOutStream& out) const
{
    out.Put(pageCount_);
    WriteLinkString(out, fileName_);
    areas_.Write(out);
}

// Leaves the area records and their cursor as they are.
void ICCommunicationData::SetSketchInfo(std::int32_t pageCount, const std::u16string& fileName)
{
    pageCount_ = pageCount;
    fileName_ = fileName;
}
