#include "app/Settings.h"
#include "lookup/List.h"
