// The program's folder, where the data files live.
#pragma once

#include "document/ProgramLocation.h"
