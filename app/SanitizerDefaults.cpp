// Sanitizer settings of the program in the asan build, built in, so that a game started by hand
// checks the same things as one started by a script.
#include "app/SanitizerDefaults.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string_view>

// intercept_tls_get_addr=0: the leak checker's record of the thread-local blocks of libraries
// loaded later (the GL driver's) can take a glibc block's start for an older glibc's header and
// hand the checker a range that is not memory, on which it crashes at exit.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:intercept_tls_get_addr=0";
}

// The system's OpenGL driver keeps allocations of its own past the end of the program, and so
// does D-Bus, which SDL's desktop window talks to; they are not ours to free, and a report of
// them would end every game that drew a frame with exit code 1. The driver's are the same as
// the test programs' (which draw offscreen only).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libdbus-1.so\n";
}

// A clean run says nothing; the list of what was left out is in the source.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

namespace app {

void KeepGlDriverForTheLeakReport() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string_view::npos ||
                name.find("libgallium") != std::string_view::npos) {
                // Already loaded: this only marks the library as never to be unloaded.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace app

#else

namespace app {

void KeepGlDriverForTheLeakReport() {}

}  // namespace app

#endif
