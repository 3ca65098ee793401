#include "high/High.h"
#include "../low/Low.h"
#  include "base/Base.h"
