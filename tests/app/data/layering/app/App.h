#pragma once
#include "common/Helper.h"
