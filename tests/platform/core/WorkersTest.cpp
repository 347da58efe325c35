/*
 * Checks that a submitted job runs exactly once, that its result can be read after wait(), and
 * that an exception thrown inside it comes out of wait(). The first test lets the waiting thread
 * and the workers share the jobs; the second also builds a job by hand and never submits it.
 */
#include "platform/core/Workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <vector>

using namespace pf;

TEST(WorkersTest, EveryJobEndsOnceWithItsOwnResult)
{
    constexpr int JOBS = 64;
    // Sized before the first submit and never grown, so each job can write its own element without
    // a lock.
    std::vector<long> results(JOBS, 0);
    std::vector<std::shared_ptr<Workers::Job>> jobs;
    std::atomic<int> runs{0};
    for (int i = 0; i < JOBS; ++i) {
        jobs.push_back(Workers::submit([&results, &runs, i] {
            long sum = 0;
            for (long k = 0; k <= 10000L * i; ++k) {
                sum += k % 7;
            }
            results[static_cast<std::size_t>(i)] = sum;
            ++runs;
        }));
    }
    // Waited for in reverse, so that some are taken up here and some by the workers.
    for (int i = JOBS - 1; i >= 0; --i) {
        jobs[static_cast<std::size_t>(i)]->wait();
        long expected = 0;
        for (long k = 0; k <= 10000L * i; ++k) {
            expected += k % 7;
        }
        EXPECT_EQ(results[static_cast<std::size_t>(i)], expected) << "job " << i;
    }
    EXPECT_EQ(runs.load(), JOBS);
}

TEST(WorkersTest, AnExceptionReachesTheWaiterAndACancelledJobNeverRuns)
{
    auto failing = Workers::submit([] { throw std::runtime_error("broken drawing"); });
    EXPECT_THROW(failing->wait(), std::runtime_error);

    bool ran = false;
    Workers::Job held([&ran] { ran = true; });
    held.cancel();
    // Has to return although nobody ran the job.
    held.wait();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(held.run());
}
