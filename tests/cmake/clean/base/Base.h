#pragma once
#include <vector>
#include "base/Other.h"
