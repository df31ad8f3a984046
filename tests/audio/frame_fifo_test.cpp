// The FIFO between a device callback and its reader: frames come out in the order they went in,
// across the ring's wrap, whatever the sizes pushed and popped, and what does not fit is dropped.

#include "audio/FrameFifo.h"

#include <gtest/gtest.h>

#include <vector>

using corvala::audio::FrameFifo;

namespace {

TEST(FrameFifo, KeepsOrderAcrossTheWrap) {
    const struct {
        int capacity, push, pop;
    } cases[] = {{8, 3, 5}, {8, 8, 8}, {7, 5, 2}, {256, 100, 256}, {5, 1, 1}};
    for (const auto& c : cases) {
        FrameFifo fifo(c.capacity);
        float next = 0, expected = 0;
        std::vector<float> in(static_cast<std::size_t>(c.push) * 2),
            out(static_cast<std::size_t>(c.pop) * 2);
        for (int round = 0; round < 50; ++round) {
            for (auto& sample : in)
                sample = next++;
            const int pushed = fifo.push(in.data(), c.push);
            next -= static_cast<float>((c.push - pushed) * 2); // dropped frames come again
            const int popped = fifo.pop(out.data(), c.pop);
            for (int i = 0; i < popped * 2; ++i)
                ASSERT_EQ(out[i], expected++) << c.capacity << " " << round;
        }
        EXPECT_LE(fifo.available(), c.capacity);
    }
}

TEST(FrameFifo, DropsWhatDoesNotFit) {
    FrameFifo fifo(4);
    const std::vector<float> six(12, 1.0f);
    EXPECT_EQ(fifo.push(six.data(), 6), 4);
    EXPECT_EQ(fifo.push(six.data(), 1), 0);
    std::vector<float> out(12);
    EXPECT_EQ(fifo.pop(out.data(), 6), 4);
    EXPECT_EQ(fifo.pop(out.data(), 6), 0);
}

} // namespace
