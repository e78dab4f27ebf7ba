// OpenGL 1.1 and GLU, the one way every subsystem reaches them. On Windows
// the GL headers need the system's own declarations first.
#pragma once

#ifdef _WIN32
#include "platform/win32/windows_api_win32.h"
#endif

#include <GL/gl.h>
#include <GL/glu.h>
