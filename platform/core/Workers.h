#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace pf {

/// A few threads of their own for work that the game's thread would otherwise do while a frame waits: drawing the
/// pictures of a screen that is being built. A job touches only what it was given, never the scene. The thread that
/// needs a job's result calls wait(): a job that no worker has begun is then run on that thread at once, so waiting
/// never takes longer than doing the work there, and a machine without spare threads loses nothing.
class Workers {
public:
    /// One piece of work and its end.
    class Job {
    public:
        explicit Job(std::function<void()> work) : _work(std::move(work)) {}

        /// Runs the work here unless a worker has begun it, then waits for it to end; an exception that the work threw
        /// is thrown here. Called once, by the thread that submitted it.
        void wait();
        /// Takes the work up on the calling thread; false when another thread did so first.
        bool run();
        /// Drops the work when no thread has begun it.
        void cancel();

    private:
        enum class State { Queued, Running, Done };

        std::mutex _mutex;
        std::condition_variable _done;
        State _state = State::Queued;
        std::function<void()> _work;
        std::exception_ptr _error;
    };

    /// Hands the work to the workers and returns its job.
    static std::shared_ptr<Job> submit(std::function<void()> work);

    /// The threads that take up jobs: one less than the machine's processors, at most MAX_THREADS.
    static int threadCount();
    static constexpr int MAX_THREADS = 6;
};

} // namespace pf
