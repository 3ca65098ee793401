#include "high/High.h"
#include "tool/Tool.h"
