// The guard build itself: what the device callback's render must never do aborts there, and the
// same calls outside it (or in the manual clock's own file reading) pass.

#include "audio/Realtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

using namespace corvala::audio;

namespace {

TEST(RealtimeGuardDeathTest, AllocationsFreesAndLocksInARenderAbortWithTheirStack) {
    struct Case {
        const char* name;
        void (*call)();
    };
    const Case cases[] = {
        {"allocation",
         [] {
             RealtimeScope render;
             std::make_unique<std::vector<int>>(100).release();
         }},
        {"free",
         [] {
             auto kept = std::make_unique<std::vector<int>>(100);
             RealtimeScope render;
             kept.reset();
         }},
        {"lock",
         [] {
             static std::mutex mutex;
             RealtimeScope render;
             std::lock_guard lock(mutex);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.call(), "real-time violation");
    }
}

TEST(RealtimeGuard, OutsideARenderOrOffItEverythingIsAllowed) {
    std::mutex mutex;
    { std::lock_guard lock(mutex); }
    auto outside = std::make_unique<int>(1);
    RealtimeScope render;
    {
        OffRealtime reading;
        std::lock_guard lock(mutex);
        auto inside = std::make_unique<int>(2);
        EXPECT_EQ(*inside + *outside, 3);
    }
    EXPECT_TRUE(onRealtimeThread());
}

} // namespace
