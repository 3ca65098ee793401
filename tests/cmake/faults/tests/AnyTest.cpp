#include "tool/Tool.h"
#include "high/High.h"
