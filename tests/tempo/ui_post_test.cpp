// What a worker posts reaches the user-interface thread in order, at the clock's next step,
// without the worker waiting; what a job posted after it was destroyed never runs.

#include "context/Clock.h"
#include "tempo/UiPost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace corvala;

TEST(UiPost, WorkersTasksRunInOrderOnTheClocksThreadAndNotAfterTheirJob) {
    context::VirtualClock clock;
    std::vector<std::string> ran;
    const auto callerThread = std::this_thread::get_id();
    auto job = std::make_unique<tempo::UiPost>(&clock);
    std::thread worker([&] {
        for (const char* step : {"one", "two", "three"})
            (*job)([&ran, &callerThread, step] {
                EXPECT_EQ(std::this_thread::get_id(), callerThread);
                ran.push_back(step);
            });
    });
    worker.join();
    EXPECT_TRUE(ran.empty()); // nothing runs on the worker
    // A task that posts again: it runs in the same step, after what was queued before it.
    (*job)([&] { (*job)([&] { ran.push_back("again"); }); });
    clock.advance(0);
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two", "three", "again"}));

    (*job)([&] { ran.push_back("late"); });
    job.reset();
    clock.advance(10);
    EXPECT_EQ(ran.back(), "again");
}
