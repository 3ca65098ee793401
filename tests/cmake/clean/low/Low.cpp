#include "low/Low.h"
#include "Near.h"
#include <base/Base.h>
#include "./Near.h"
#include "vendor/Outside.h"
