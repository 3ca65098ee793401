/*
 * Copies an area record and turns it into bytes and back; the image has no field tags, so Read and
 * Write must keep the same order.
 */
#include "controllink/AreaCommunication.h"

#include "controllink/LinkString.h"

AreaCommunication& AreaCommunication::Assign(const AreaCommunication& other)
{
    if (&other == this)
        return *this;
    code = other.code;
    name = other.name;
    size = other.size;
    perimeter = other.perimeter;
    page = other.page;
    index = other.index;
    multiplier = other.multiplier;
    return *this;
}

bool AreaCommunication::Read(DesktopInStream& in)
{
    // The chain stops at the first short element: data ending inside page leaves index and
    // multiplier untouched.
    return ReadLinkString(in, code) && ReadLinkString(in, name) && in.Get(size) && in.Get(perimeter) &&
        in.Get(page) && in.Get(index) && in.Get(multiplier);
}

void AreaCommunication::Write(DesktopOutStream& out) const
{
    WriteLinkString(out, code);
    WriteLinkString(out, name);
    out.Put(size).Put(perimeter).Put(page).Put(index).Put(multiplier);
}
