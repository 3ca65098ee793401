/*
 * Holds a target path, a document pointer and one file handle, which the destructor closes if it
 * is still open.
 */
#include "pocket/PocketFile.h"

#include "platform/files.h"

FILEOPERATION::~FILEOPERATION()
{
    CloseFile();
}

bool FILEOPERATION::SetTarget(LPCWSTR path, OBJECT_HOLDER* document)
{
    if (!path || !document)
        return false;
    path_ = path;
    document_ = document;
    return true;
}

void FILEOPERATION::CloseFile()
{
    if (file_ != INVALID_HANDLE_VALUE)
        CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
}
