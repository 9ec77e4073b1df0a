// The OpenGL entry points the renderer calls: through libepoxy on desktops, which finds them in
// whichever GL or GLES driver made the context, and from the browser's WebGL2 (OpenGL ES 3.0)
// directly, where there is one driver and nothing to look up.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
