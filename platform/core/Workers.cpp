/*
 * Runs jobs on a few background threads, with the waiting thread lending a hand. submit() puts a
 * job in the pool's queue, and either a worker or the caller's wait() takes it up through
 * Job::run(). The job's own mutex guards its step from Queued to Running, so the work runs at most
 * once whoever comes first. The pool's mutex guards only the queue and the stop flag, and is not
 * held while a job runs.
 */
#include "platform/core/Workers.h"

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

namespace pf {

namespace {

/// The queue and its threads. They are made on the first job and live to the end of the process; a forked child,
/// which has none of its parent's threads, makes its own.
class Pool {
public:
    Pool()
    {
        const int count = Workers::threadCount();
        _threads.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            _threads.emplace_back([this] { serve(); });
        }
    }

    ~Pool()
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Set under the lock, so that a worker between testing the flag and falling asleep
            // cannot miss the wake-up.
            _stopping = true;
        }
        _ready.notify_all();
        for (std::thread& thread : _threads) {
            thread.join();
        }
    }

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    void add(std::shared_ptr<Workers::Job> job)
    {
        // Without workers nothing is queued: the job stays Queued until wait() runs it on the
        // caller's thread.
        if (_threads.empty()) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _queue.push_back(std::move(job));
        }
        _ready.notify_one();
    }

    pid_t owner() const { return _owner; }

private:
    void serve()
    {
        for (;;) {
            std::shared_ptr<Workers::Job> job;
            {
                std::unique_lock<std::mutex> lock(_mutex);
                _ready.wait(lock, [this] { return _stopping || !_queue.empty(); });
                // Stopping comes before the queue: jobs still in it are not begun by the workers.
                if (_stopping) {
                    return;
                }
                job = std::move(_queue.front());
                _queue.pop_front();
            }
            // The result is ignored: a job that wait() already ran, or that was cancelled, returns
            // false at once.
            job->run();
        }
    }

    pid_t _owner = ::getpid();
    std::mutex _mutex;
    std::condition_variable _ready;
    std::deque<std::shared_ptr<Workers::Job>> _queue;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

Pool& pool()
{
    static std::unique_ptr<Pool> current;
    if (!current || current->owner() != ::getpid()) {
        // A parent's pool in a forked child holds threads that do not exist here: it is left as it stands.
        if (current) {
            static_cast<void>(current.release());
        }
        current = std::make_unique<Pool>();
    }
    return *current;
}

} // namespace

bool Workers::Job::run()
{
    std::function<void()> work;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_state != State::Queued) {
            return false;
        }
        _state = State::Running;
        work = std::move(_work);
    }
    std::exception_ptr error;
    try {
        work();
    } catch (...) {
        error = std::current_exception();
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Error and state change under one lock, so a waiter that sees Done also sees the error.
        _error = error;
        _state = State::Done;
    }
    _done.notify_all();
    return true;
}

void Workers::Job::cancel()
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_state == State::Queued) {
        // Done without an error, so a later wait() returns at once. Work already running is not
        // interrupted.
        _state = State::Done;
        _work = nullptr;
    }
}

void Workers::Job::wait()
{
    run();
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [this] { return _state == State::Done; });
    if (_error) {
        // The error is taken out as it is thrown, so it is thrown once.
        std::rethrow_exception(std::exchange(_error, nullptr));
    }
}

std::shared_ptr<Workers::Job> Workers::submit(std::function<void()> work)
{
    auto job = std::make_shared<Job>(std::move(work));
    pool().add(job);
    return job;
}

int Workers::threadCount()
{
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    // One processor is left for the calling thread: 4 give 3 workers, 16 give 6.
    // hardware_concurrency() may return 0 when the count is unknown, and the clamp turns that -1
    // into 0.
    return std::clamp(processors - 1, 0, MAX_THREADS);
}

} // namespace pf
