#pragma once
// The coroutine library types the routines use, under the engine's own names. GCC and newer
// libc++ ship them in <coroutine>; the libc++ of the browser toolchain still has only
// <experimental/coroutine>, whose types are the same ones under std::experimental (and the
// compiler looks the traits up there).
#if __has_include(<coroutine>)
#include <coroutine>
#define LANTERN_CORO_NS std
#else
#include <experimental/coroutine>
#define LANTERN_CORO_NS std::experimental
#endif

namespace lantern {

template <class Promise = void>
using coroutine_handle = LANTERN_CORO_NS::coroutine_handle<Promise>;
using suspend_always = LANTERN_CORO_NS::suspend_always;
using suspend_never = LANTERN_CORO_NS::suspend_never;
using LANTERN_CORO_NS::noop_coroutine;

}  // namespace lantern

#undef LANTERN_CORO_NS
