// <windows.h> as every file of this backend takes it: without the parts we
// never call, and without the min and max macros that would break std::min
// and std::max. Include it before any other Windows header.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
