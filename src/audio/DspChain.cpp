#include "audio/DspChain.h"

#include <algorithm>

namespace corvala::audio {

void DspChain::addCallback(Handle id, int priority, DspCallback callback) {
    insert({id, priority, std::move(callback), nullptr});
}

void DspChain::addEffect(Handle id, int priority, std::unique_ptr<Effect> effect) {
    insert({id, priority, {}, std::move(effect)});
}

void DspChain::insert(Entry entry) {
    auto after = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& e) { return e.priority < entry.priority; });
    entries_.insert(after, std::move(entry));
}

bool DspChain::remove(Handle id) {
    auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    if (found == entries_.end()) return false;
    entries_.erase(found);
    return true;
}

Effect* DspChain::effect(Handle id) {
    for (auto& entry : entries_)
        if (entry.id == id) return entry.effect.get();
    return nullptr;
}

void DspChain::process(float* interleaved, int frames, int channels) {
    for (auto& entry : entries_) {
        if (entry.effect)
            entry.effect->process(interleaved, frames);
        else
            entry.callback(interleaved, frames, channels);
    }
}

void DspChain::reset() {
    for (auto& entry : entries_)
        if (entry.effect) entry.effect->reset();
}

} // namespace corvala::audio
