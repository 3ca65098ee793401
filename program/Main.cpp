// The program's module and its host entry.
#include "platform/process.h"

VEL_MODULE(u"Velumar.exe", u"" VELUMAR_FILE_VERSION, ModuleKind::Program)

VEL_PROGRAM_MAIN()
