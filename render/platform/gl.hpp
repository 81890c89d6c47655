#pragma once
// The OpenGL ES 3.0 API, the one the phones speak; every GL call in render/ goes through it.

#include <GLES3/gl3.h>
