#include "lookup/List.h"
