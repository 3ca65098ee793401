#include "app/App.h"
#include "high/High.h"
#include "base/Base.h"
