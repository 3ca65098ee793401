#include "app/App.h"
#include "high/High.h"
