#pragma once
// The ordered list of DSP callbacks and effects on one channel. Higher priority runs first;
// equal priorities run in the order they were set. Changed and run with the channel locked.

#include "audio/AudioEngine.h"

#include <memory>
#include <vector>

namespace corvala::audio {

class DspChain {
  public:
    void addCallback(Handle id, int priority, DspCallback callback);
    void addEffect(Handle id, int priority, std::unique_ptr<Effect> effect);
    bool remove(Handle id);
    Effect* effect(Handle id);
    bool empty() const { return entries_.empty(); }

    void process(float* interleaved, int frames, int channels);
    void reset();

  private:
    struct Entry {
        Handle id;
        int priority;
        DspCallback callback;
        std::unique_ptr<Effect> effect;
    };
    void insert(Entry entry);

    std::vector<Entry> entries_;
};

} // namespace corvala::audio
