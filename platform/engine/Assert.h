// Programmer's-mistake checks, on in Debug and sanitizer builds.
#pragma once

namespace platform {
[[noreturn]] void AssertFailed(const char* expr, const char* why, const char* file, int line);
}

#if defined(MERGELANE_ASSERTS)
#define MERGELANE_ASSERT(cond, why) \
    ((cond) ? void(0) : ::platform::AssertFailed(#cond, why, __FILE__, __LINE__))
#else
#define MERGELANE_ASSERT(cond, why) ((void)sizeof(cond))
#endif
