// The read-ahead cache between a reader thread and a consumer that jumps about, both running
// flat out: every frame the consumer reads is the frame it asked for, whatever the two threads
// do at the same moment (the writer never overwrites what the consumer has claimed), and a
// jump outside the window is answered from the frame asked for.

#include "audio/ReadAheadCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

using namespace corvala::audio;

namespace {

constexpr std::int64_t kLength = 600000; // frames; a frame's sample is its own number

// A source whose sample at frame f is f: only the writer's thread uses it.
struct Numbers {
    std::int64_t at = 0;
    std::int64_t read(float* out, std::int64_t frames) {
        const std::int64_t n = std::clamp<std::int64_t>(kLength - at, 0, frames);
        for (std::int64_t i = 0; i < n; ++i)
            out[i] = static_cast<float>(at + i);
        at += n;
        return n;
    }
};

TEST(ReadAheadCache, AConsumerJumpingAboutReadsOnlyTheFramesItAskedFor) {
    ReadAheadCache cache(1, 65536, 16384);
    Numbers source;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        const ReadAheadCache::Read read = [&](float* out, std::int64_t frames) {
            return source.read(out, frames);
        };
        const ReadAheadCache::Seek seek = [&](std::int64_t frame) {
            source.at = frame;
            return true;
        };
        while (!done.load())
            if (cache.fill(read, seek, 8192) == 0) std::this_thread::yield();
    });

    std::mt19937 random(3);
    std::vector<float> block(256);
    std::int64_t frame = 0, framesRead = 0, wrong = 0, requests = 0;
    for (int step = 0; step < 40000 && wrong == 0; ++step) {
        if (step % 40 == 39) {
            // Back a little (inside the kept frames), ahead a little, or anywhere at all.
            switch (random() % 3) {
            case 0:
                frame = std::max<std::int64_t>(0, frame - std::int64_t(random() % 12000));
                break;
            case 1:
                frame = std::min(kLength - 1, frame + std::int64_t(random() % 30000));
                break;
            default:
                frame = std::int64_t(random() % kLength);
            }
        }
        const std::int64_t available = cache.claim(frame);
        if (available < 0) {
            cache.request(frame);
            ++requests;
            while (!cache.answered())
                std::this_thread::yield();
            continue;
        }
        if (available == 0) {
            if (cache.sourceEnd() != ReadAheadCache::kNone && frame >= cache.sourceEnd())
                frame = 0;
            std::this_thread::yield();
            continue;
        }
        const std::int64_t n = cache.read(block.data(), frame, std::min<std::int64_t>(256, available));
        for (std::int64_t i = 0; i < n; ++i)
            wrong += block[std::size_t(i)] != static_cast<float>(frame + i);
        frame += n;
        framesRead += n;
    }
    done = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(framesRead, 1'000'000);
    EXPECT_GT(requests, 10); // far jumps did leave the window
}

} // namespace
