/*
 * Reads and writes the id only from version 32, so the version has to be set before either call.
 */
#include "formats/VersionedObject.h"

DesktopInStream& VNFILE_UNIQUEID::ReadId(DesktopInStream& in)
{
    if (HasId()) {
        in.Get(id);
    }
    return in;
}

DesktopOutStream& VNFILE_UNIQUEID::WriteId(DesktopOutStream& out) const
{
    if (HasId()) {
        out.Put(id);
    }
    return out;
}
