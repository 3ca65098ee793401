/*
 * Holds one program-wide dialogs pointer, null until installed and never deleted here.
 */
#include "shell/DocumentDialogs.h"

namespace {

DocumentDialogs* installed = nullptr;

} // namespace

void InstallDocumentDialogs(DocumentDialogs* dialogs)
{
    installed = dialogs;
}

DocumentDialogs* InstalledDocumentDialogs()
{
    return installed;
}
