#pragma once
// The ordered list of DSP callbacks and effects on one channel. Higher priority runs first;
// equal priorities run in the order they were set. Changed (user-interface thread) and run
// (mixing thread, or a caller filling the lead) with the channel locked, so no field here is
// shared without that lock.
//
// Changes never click. Once audio has gone through the chain, an entry added fades in from the
// dry signal over kFadeFrames, its input with it (so its echoes start as smoothly), and a
// removed effect fades out over as many frames before it stops running (the user-interface
// thread frees it at the next change). A removed callback may
// not run again once removal returns (its owner may reuse its state), so it goes at once and
// the step it leaves is taken out of the output: the first frame after it continues the last
// two frames before it, and that offset fades out over kSeamFrames (long enough that the
// fading offset adds next to nothing to any step).
// Every buffer is allocated when the chain is made; process never allocates.

#include "audio/AudioEngine.h"
#include "audio/BlockRing.h"

#include <array>
#include <memory>
#include <vector>

namespace corvala::audio {

class DspChain {
  public:
    // About 6 ms at 44100 Hz: short enough to pass for a switch, long enough not to click.
    static constexpr int kFadeFrames = 256;
    static constexpr int kSeamFrames = 1024;

    void addCallback(Handle id, int priority, DspCallback callback);
    void addEffect(Handle id, int priority, std::unique_ptr<Effect> effect);
    bool remove(Handle id);
    Effect* effect(Handle id); // null for a removed effect, even while it fades out

    void process(float* interleaved, int frames, int channels);
    void reset();

  private:
    struct Entry {
        Handle id;
        int priority;
        DspCallback callback;
        std::unique_ptr<Effect> effect;
        int fadeLeft = 0;     // frames until the fade in or out is over
        bool leaving = false; // removed: fading out
        bool done = false;    // removed and faded out: skipped until freed
    };
    void insert(Entry entry);
    void prune();
    void processChunk(float* interleaved, int frames, int channels);
    static void run(Entry& entry, float* interleaved, int frames, int channels);
    void runFading(Entry& entry, float* interleaved, int frames, int channels);
    void smoothSeam(float* interleaved, int frames, int channels);
    void keepTail(const float* interleaved, int frames, int channels);

    std::vector<Entry> entries_;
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
