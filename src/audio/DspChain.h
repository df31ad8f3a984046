#pragma once
// The ordered list of DSP callbacks and effects on one channel. Higher priority runs first;
// equal priorities run in the order they were set.
//
// Two sides. The user-interface thread edits: each change builds a new lineup (the list of
// entries, allocated there) and hands it to the real-time side, which adopts it at the start of
// its next cycle and runs it. A lineup is freed on the user-interface thread once a newer one
// was adopted (reclaim), so the real-time side never allocates, frees or waits. Effect
// parameters travel as commands too (the channel's queue); the user-interface side keeps a
// shadow of each effect, which checks and clamps them and answers for their values.
//
// Changes never click. Once audio has gone through the chain, an entry added fades in from the
// dry signal over kFadeFrames, its input with it (so its echoes start as smoothly), and a
// removed effect fades out over as many frames before it stops running. A removed callback
// may not run again once its removal was adopted (its owner may reuse its state), so it goes
// at once and the step it leaves is taken out of the output: the first frame after it
// continues the last two frames before it, and that offset fades out over kSeamFrames.

#include "audio/AudioEngine.h"
#include "audio/BlockRing.h"

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <vector>

namespace corvala::audio {

class DspChain {
  public:
    // About 6 ms at 44100 Hz: short enough to pass for a switch, long enough not to click.
    static constexpr int kFadeFrames = 256;
    static constexpr int kSeamFrames = 1024;

    struct Node {
        Handle id = 0;
        int priority = 0;
        DspCallback callback;
        std::unique_ptr<Effect> effect; // the real-time side's
        std::unique_ptr<Effect> shadow; // the user-interface side's: parameters only
    };
    struct Slot {
        std::shared_ptr<Node> node;
        bool leaving = false; // removed: fading out
        // Real-time side, once adopted:
        int fadeLeft = 0;              // frames until the fade in or out is over
        std::atomic<bool> done{false}; // removed and faded out: skipped, dropped at the next edit
    };
    struct Lineup {
        explicit Lineup(std::size_t size) : slots(size) {}
        std::vector<Slot> slots;
        std::uint64_t sequence = 0;
    };

    DspChain();

    // --- user-interface side: each edit returns the lineup to hand over (adopt) ---
    Lineup* addCallback(Handle id, int priority, DspCallback callback);
    Lineup* addEffect(Handle id, int priority, std::unique_ptr<Effect> effect,
                      std::unique_ptr<Effect> shadow);
    Lineup* remove(Handle id); // null when there is no such entry
    Node* node(Handle id); // null for a removed entry
    // True once the real-time side runs `lineup` or a newer one.
    bool adopted(const Lineup* lineup) const;
    // Frees the lineups the real-time side has left behind.
    void reclaim();

    // --- real-time side ---
    void adopt(Lineup* lineup);
    void process(float* interleaved, int frames, int channels);
    void reset();

  private:
    Lineup* edit(std::shared_ptr<Node> added, Handle removed);
    void processChunk(float* interleaved, int frames, int channels);
    static void run(Slot& slot, float* interleaved, int frames, int channels);
    void runFading(Slot& slot, float* interleaved, int frames, int channels);
    void smoothSeam(float* interleaved, int frames, int channels);
    void keepTail(const float* interleaved, int frames, int channels);

    // user-interface side
    std::deque<std::unique_ptr<Lineup>> lineups_; // the latest at the back
    std::uint64_t nextSequence_ = 1;

    // shared
    std::atomic<std::uint64_t> adopted_{0};

    // real-time side
    Lineup* current_;
    bool started_ = false; // audio has gone through: from now on a change is heard
    std::array<float, kBlockFrames * kMaxChannels> dry_{};
    // The last two output frames, and the offset a removed callback left, fading out.
    std::array<float, kMaxChannels> last_{}, beforeLast_{};
    int tailFrames_ = 0;
    bool seamPending_ = false;
    int seamLeft_ = 0;
    std::array<float, kMaxChannels> seamOffset_{};
};

} // namespace corvala::audio
