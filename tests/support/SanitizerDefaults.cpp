// Sanitizer settings of the test programs in the asan build, built in, so that every way of
// running them (ctest, by hand, under a debugger) checks the same things.
#if defined(__SANITIZE_ADDRESS__)

// intercept_tls_get_addr=0: the leak checker's record of the thread-local blocks of libraries
// loaded later (the GL driver's) can take a glibc block's start for an older glibc's header and
// hand the checker a range that is not memory, on which it crashes at exit, depending only on
// where things landed in memory. Without the record those blocks are not searched for pointers;
// what only they point to would be reported, never hidden.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0";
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
