// Deferred freeing: an object taken away from the real-time threads lives until every pass that
// could have seen it has ended, and no longer: a pass that began after it was taken away never
// keeps it.

#include "audio/PassCounter.h"
#include "audio/RetiredList.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace corvala::audio;

namespace {

TEST(RetiredList, FreesWhatItHoldsOnlyOnceEveryPassThatCouldSeeItHasEnded) {
    struct Case {
        const char* name;
        bool renderRunning; // a device callback pass runs when the object is retired
        bool mixingRunning; // a mixing thread pass runs then
    };
    const Case cases[] = {{"no pass running", false, false},
                          {"a render running", true, false},
                          {"a mixing pass running", false, true},
                          {"both running", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PassCounter renders, fills;
        RetiredList<int, 2> retired({&renders, &fills});
        std::optional<PassCounter::Pass> render, mixing;
        if (c.renderRunning) render.emplace(renders);
        if (c.mixingRunning) mixing.emplace(fills);

        auto owner = std::make_shared<int>(7);
        std::weak_ptr<int> watch = owner;
        retired.retire(std::move(owner));
        EXPECT_EQ(watch.expired(), !c.renderRunning && !c.mixingRunning);

        // The render ends and the next one begins at once: the new one cannot hold it.
        render.reset();
        render.emplace(renders);
        retired.reclaim();
        EXPECT_EQ(watch.expired(), !c.mixingRunning);

        mixing.reset();
        retired.reclaim();
        EXPECT_TRUE(watch.expired());
        EXPECT_EQ(retired.size(), 0u);
    }
}

TEST(RetiredList, KeepsEachObjectForThePassesOfItsOwnRetirement) {
    PassCounter renders;
    RetiredList<int, 1> retired({&renders});
    std::optional<PassCounter::Pass> render(std::in_place, renders);
    auto early = std::make_shared<int>(1);
    std::weak_ptr<int> earlyWatch = early;
    retired.retire(std::move(early));

    render.reset(); // the pass that could see `early` ends; a new one begins
    render.emplace(renders);
    auto late = std::make_shared<int>(2);
    std::weak_ptr<int> lateWatch = late;
    retired.retire(std::move(late));
    EXPECT_TRUE(earlyWatch.expired());
    EXPECT_FALSE(lateWatch.expired());

    render.reset();
    retired.reclaim();
    EXPECT_TRUE(lateWatch.expired());
}

} // namespace
