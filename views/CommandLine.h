// The command line a second start of the program hands over to the first.
#pragma once

#include <string>
#include <string_view>

#include "platform/window.h"

// The text of the hand-over's data: no more units than it sent, up to the
// first zero. Empty for data without bytes.
std::u16string HandedOverCommandLine(const COPYDATASTRUCT& copy);
// The file a command line names: the text before its first "/", less one
// trailing blank. Empty when it names none.
std::u16string CommandLineFile(std::u16string_view commandLine);
