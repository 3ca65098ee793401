// Records 17 and 18: one side of an area's outline in the record stream;
// packed and unpacked with the other records.
#pragma once

#include "objects/RecordPack.h"
