#pragma once

#include "show/Palette.h"
#include "show/Version.h"

// Program-wide constants: the program's name and version, and the palette.
