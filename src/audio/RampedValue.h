#pragma once
// A gain-like value that the user-interface thread sets, with or without a slide time, and the
// device callback follows frame by frame, so that a change never clicks.
// Commands travel in one 64-bit atomic word: the target, the slide length, a flag and a 7-bit
// sequence number, so the callback never sees half a command and never waits. The callback
// takes a word that differs from the last one it took as new; the sender never publishes a word
// equal to the one it published last or to the one the callback last took, so however often
// the sequence wraps between two cycles, the callback never misses the latest command.
// A slide sent right after an immediate set the callback has not taken yet starts from that
// set value (the flag, with the value beside the word), as if the set had been heard first.

#include <atomic>
#include <bit>
#include <cstdint>

namespace corvala::audio {

class RampedValue {
  public:
    // Frames over which an immediate change is spread (about 6 ms at 44100 Hz).
    static constexpr int kDeclickFrames = 256;
    static constexpr int kMaxSlideFrames = (1 << 24) - 1;

    explicit RampedValue(float initial) : current_(initial), published_(initial), target_(initial) {
        const std::uint64_t word = pack(initial, 0, 0);
        command_.store(word);
        seen_ = word;
        acknowledged_.store(word);
        publishedWord_ = word;
    }

    // --- user-interface thread ---
    void set(float target, int slideFrames) {
        target_.store(target);
        if (slideFrames > kMaxSlideFrames) slideFrames = kMaxSlideFrames;
        if (slideFrames < 0) slideFrames = 0;
        const std::uint64_t taken = acknowledged_.load(std::memory_order_acquire);
        const bool fromSet = slideFrames > 0 && pendingSet_ && taken != publishedWord_;
        if (fromSet) from_.store(setValue_, std::memory_order_relaxed);
        pendingSet_ = slideFrames == 0;
        setValue_ = target;
        std::uint64_t word = 0;
        do {
            sequence_ = static_cast<std::uint8_t>((sequence_ + 1) & kSequenceMask);
            word = pack(target, slideFrames, sequence_ | (fromSet ? kFromSet : 0));
        } while (word == publishedWord_ || word == taken);
        publishedWord_ = word;
        command_.store(word, std::memory_order_release);
    }
    float target() const { return target_.load(); }
    // The value being heard: the target once reached, else where the slide is now.
    float heard() const { return sliding() ? published_.load() : target_.load(); }
    bool sliding() const {
        return acknowledged_.load(std::memory_order_acquire) != publishedWord_ ||
               slidingNow_.load();
    }

    // --- device callback ---
    // Picks up a new command. A channel that is not sounding jumps to an immediate target.
    void beginBlock(bool sounding) {
        std::uint64_t word = command_.load(std::memory_order_acquire);
        if (word != seen_) {
            seen_ = word;
            float target = std::bit_cast<float>(static_cast<std::uint32_t>(word >> 32));
            int frames = static_cast<int>((word >> 8) & 0xffffff);
            bool slide = frames > 0;
            if (word & kFromSet) current_ = from_.load(std::memory_order_relaxed);
            if (!slide) frames = sounding ? kDeclickFrames : 0;
            start(target, frames, slide);
            acknowledged_.store(word, std::memory_order_release);
        }
    }
    float next() {
        const auto value = static_cast<float>(current_);
        if (remaining_ > 0) {
            current_ += increment_;
            if (--remaining_ == 0) {
                current_ = goal_;
                slidingNow_.store(false, std::memory_order_relaxed);
            }
        }
        return value;
    }
    // Moves `frames` frames on at once, for a consumer that follows the value block by block.
    void advance(int frames) {
        if (remaining_ == 0) return;
        if (frames < remaining_) {
            current_ += increment_ * frames;
            remaining_ -= frames;
            return;
        }
        current_ = goal_;
        remaining_ = 0;
        slidingNow_.store(false, std::memory_order_relaxed);
    }
    bool steady() const { return remaining_ == 0; }
    float current() const { return static_cast<float>(current_); }
    void endBlock() { published_.store(static_cast<float>(current_), std::memory_order_relaxed); }

  private:
    static constexpr std::uint8_t kFromSet = 0x80;
    static constexpr std::uint8_t kSequenceMask = 0x7f;
    static std::uint64_t pack(float target, int frames, std::uint8_t sequence) {
        return (std::uint64_t{std::bit_cast<std::uint32_t>(target)} << 32) |
               (std::uint64_t(frames & 0xffffff) << 8) | sequence;
    }
    void start(float goal, int frames, bool slide) {
        goal_ = goal;
        remaining_ = frames;
        if (frames == 0) {
            current_ = goal;
            slidingNow_.store(false, std::memory_order_relaxed);
            return;
        }
        increment_ = (goal - current_) / frames;
        slidingNow_.store(slide, std::memory_order_relaxed);
    }

    // callback-owned
    // In double: a slide of seconds adds its step hundreds of thousands of times, and float
    // rounding of each addition made an 8 s slide end some 75 ms early.
    double current_;
    double goal_ = 0;
    double increment_ = 0;
    int remaining_ = 0;
    std::uint64_t seen_ = 0;
    // shared
    std::atomic<std::uint64_t> command_{0};
    std::atomic<float> from_{0.0f};
    std::atomic<float> published_;
    std::atomic<bool> slidingNow_{false};
    std::atomic<std::uint64_t> acknowledged_{0};
    // user-interface-owned
    std::atomic<float> target_;
    std::uint8_t sequence_ = 0;
    std::uint64_t publishedWord_ = 0;
    bool pendingSet_ = false; // the last command was an immediate set
    float setValue_ = 0;
};

} // namespace corvala::audio
