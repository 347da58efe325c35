#pragma once

#include <cstddef>
#include <functional>

namespace bake {

/// Runs work(0) .. work(count - 1) on up to `threads` threads and returns when all are done. When some throw, the
/// one with the lowest index is thrown on, so that a failing bake reports the same fault every time.
void parallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& work);

/// The threads a bake uses by default: a few, since the build runs several bakes side by side.
int defaultThreads();

} // namespace bake
