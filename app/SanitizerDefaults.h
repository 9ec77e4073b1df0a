// Sanitizer settings of the program in the asan build; nothing in any other build.
#pragma once

namespace app {

/// Keeps the OpenGL driver's libraries in the process until it ends, in the asan build, so the
/// leak report at exit can still name them (and leave out what they keep); a driver unloaded
/// with its window is reported as an unknown module. Call after a window is opened.
void KeepGlDriverForTheLeakReport();

}  // namespace app
