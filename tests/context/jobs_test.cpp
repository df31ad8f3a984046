// The worker threads under the clock: a job is named before its work starts, its owner joins it,
// and a test on the virtual clock waits for one job or for all of them, with what they posted on
// the way already applied, however late the workers are scheduled.

#include "context/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <pthread.h>
#include <string>
#include <vector>

namespace {

using corvala::context::Job;
using corvala::context::VirtualClock;

std::string currentThreadName() {
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// A job that runs until the test lets it go, so that "still running" is a fact, not a race.
struct HeldJob {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    void let() { release.set_value(); }
};

TEST(Jobs, AJobIsNamedBeforeItsWorkStartsAndTheNameIsCutToFifteenCharacters) {
    VirtualClock clock;
    struct Case {
        std::string given, seen;
    };
    for (const Case& c : {Case{"wave-scan", "wave-scan"},
                          Case{"a-worker-with-a-long-name", "a-worker-with-a"}}) {
        std::string seen;
        Job job = clock.jobs().start(c.given, [&] { seen = currentThreadName(); });
        clock.jobs().wait(job);
        EXPECT_EQ(seen, c.seen);
    }
}

TEST(Jobs, AHeldJobRunsUntilReleasedAndWaitReturnsWithItsPostsApplied) {
    VirtualClock clock;
    HeldJob held;
    std::vector<std::string> applied; // user-interface thread only
    Job job = clock.jobs().start("held-job", [&clock, released = held.released, &applied] {
        clock.post([&applied] { applied.push_back("step"); });
        released.wait();
        clock.post([&applied] { applied.push_back("end"); });
    });
    EXPECT_TRUE(job.joinable());
    EXPECT_FALSE(job.finished());
    EXPECT_EQ(clock.jobs().running(), 1);
    EXPECT_TRUE(applied.empty()); // posts wait for the user-interface thread

    held.let();
    clock.jobs().wait(job);
    EXPECT_TRUE(job.finished());
    EXPECT_EQ(clock.jobs().running(), 0);
    EXPECT_EQ(applied, (std::vector<std::string>{"step", "end"}));
    job.join();
    EXPECT_FALSE(job.joinable());
}

TEST(Jobs, WaitAllAlsoWaitsForJobsThatPostedTasksStart) {
    VirtualClock clock;
    HeldJob held;
    Job first, second;
    bool secondApplied = false;
    first = clock.jobs().start("first-job", [&, released = held.released] {
        released.wait();
        // As a job's end report would: the user-interface thread starts the next step.
        clock.post([&] {
            second = clock.jobs().start("second-job", [&clock, &secondApplied] {
                clock.post([&secondApplied] { secondApplied = true; });
            });
        });
    });
    held.let();
    clock.jobs().waitAll();
    EXPECT_TRUE(first.finished());
    EXPECT_TRUE(second.joinable());
    EXPECT_TRUE(second.finished());
    EXPECT_TRUE(secondApplied);
    EXPECT_EQ(clock.jobs().running(), 0);
}

TEST(Jobs, AnOwnerReplacingOrDroppingAJobJoinsIt) {
    VirtualClock clock;
    std::atomic<int> returned{0};
    const auto work = [&returned] { returned.fetch_add(1); };
    {
        Job job = clock.jobs().start("drop-job", work);
        job = clock.jobs().start("replace-job", work); // the first is joined before it goes
        EXPECT_GE(returned.load(), 1);
    } // the second is joined here
    EXPECT_EQ(returned.load(), 2);
    EXPECT_EQ(clock.jobs().running(), 0);

    const Job none;
    EXPECT_TRUE(none.finished());
    EXPECT_FALSE(none.joinable());
    clock.jobs().wait(none); // returns at once
    clock.jobs().waitAll();
}

} // namespace
