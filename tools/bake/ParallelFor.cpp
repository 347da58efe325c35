/*
 * Hands out the indices of a job from one shared atomic counter to a few threads, the calling
 * thread among them. A piece that throws does not stop the others: its exception is kept under a
 * lock and rethrown once every thread has joined.
 */
#include "tools/bake/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace bake {

namespace {

constexpr int MAX_DEFAULT_THREADS = 4;

} // namespace

void parallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& work)
{
    std::atomic<std::size_t> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    // Starts above every real index, so the first failure is recorded whatever its index.
    std::size_t failedAt = count;
    auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                std::lock_guard lock(failureLock);
                if (i < failedAt) {
                    failedAt = i;
                    failure = std::current_exception();
                }
            }
        }
    };
    // The caller works too: 3 items with 8 threads start 2 extra, and 0 items start none.
    int extraThreads = std::clamp(threads, 1, static_cast<int>(std::max<std::size_t>(count, 1))) - 1;
    std::vector<std::thread> pool;
    pool.reserve(extraThreads);
    for (int t = 0; t < extraThreads; ++t) {
        pool.emplace_back(run);
    }
    run();
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

int defaultThreads()
{
    // The standard lets this return 0 when the number is unknown; the clamp makes that 1.
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, MAX_DEFAULT_THREADS);
}

} // namespace bake
