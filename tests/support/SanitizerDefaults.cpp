// Sanitizer settings of the test programs in the asan build, built in, so that every way of
// running them (ctest, by hand, under a debugger) checks the same things.
#if defined(__SANITIZE_ADDRESS__)

extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=1";
}

// The system's software OpenGL driver allocates and drops memory of its own; every frame we
// draw goes through it, and it is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\n";
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

#endif
