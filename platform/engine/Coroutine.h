// The C++20 coroutine names, from <coroutine> where the standard library has it and from
// <experimental/coroutine> where it does not (libc++ 13, which the browser build uses).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

// Clang finds coroutine_traits in std::experimental and warns at every coroutine that the
// namespace is going away; this library has no other, so the warning would only fail -Werror.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif

/// The names our code spells std::, taken from the experimental header.
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
