#include "editor/Editor.h"
#include "widgets/Kit.h"
