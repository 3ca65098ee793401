// The help viewer, opened on the help file that the installation names.
#pragma once

#include <string>

// "file:" + help file + the anchor ("#Main_Contents" for an empty one).
std::u16string HelpCommandLine(const std::u16string& helpFile, const std::u16string& anchor);

// Opens the help file named by HKEY_CURRENT_USER "Software\Velumar" value
// "HelpFile" at the anchor, e.g. "#DisplaySettings"; does nothing, silently,
// when that value is missing or the viewer cannot be started.
void ShowHelp(std::u16string anchor);
