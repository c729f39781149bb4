#include "common/Helper.h"

#include "app/App.h"
