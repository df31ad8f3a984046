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
    prune();
    entry.fadeLeft = started_ ? kFadeFrames : 0;
    auto after = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& e) { return e.priority < entry.priority; });
    entries_.insert(after, std::move(entry));
}

// Frees the effects that have faded out; on the user-interface thread, never the mixing one.
void DspChain::prune() {
    std::erase_if(entries_, [](const Entry& e) { return e.done; });
}

bool DspChain::remove(Handle id) {
    prune();
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& e) { return e.id == id && !e.leaving; });
    if (found == entries_.end()) return false;
    if (!started_) {
        entries_.erase(found);
    } else if (found->effect) {
        // A fade in still under way turns round from where it is.
        found->fadeLeft = kFadeFrames - found->fadeLeft;
        found->leaving = true;
        found->done = found->fadeLeft == 0;
    } else {
        entries_.erase(found);
        seamPending_ = tailFrames_ >= 2;
    }
    return true;
}

Effect* DspChain::effect(Handle id) {
    for (auto& entry : entries_)
        if (entry.id == id && !entry.leaving) return entry.effect.get();
    return nullptr;
}

void DspChain::process(float* interleaved, int frames, int channels) {
    for (int done = 0; done < frames; done += kBlockFrames) {
        const int count = std::min(kBlockFrames, frames - done);
        processChunk(interleaved + std::size_t(done) * std::size_t(channels), count, channels);
    }
    if (frames > 0) started_ = true;
}

void DspChain::processChunk(float* interleaved, int frames, int channels) {
    const bool canFade = channels <= kMaxChannels;
    for (auto& entry : entries_) {
        if (entry.done) continue;
        if (entry.fadeLeft > 0 && canFade)
            runFading(entry, interleaved, frames, channels);
        else
            run(entry, interleaved, frames, channels);
    }
    if (!canFade) return;
    smoothSeam(interleaved, frames, channels);
    keepTail(interleaved, frames, channels);
}

void DspChain::run(Entry& entry, float* interleaved, int frames, int channels) {
    if (entry.effect)
        entry.effect->process(interleaved, frames);
    else
        entry.callback(interleaved, frames, channels);
}

// The entry is given its input faded in (or out), so that what it keeps (a delay line, a
// reverberation) starts and ends as smoothly as what it lets through; the dry input makes up
// the rest. A leaving entry's output fades with its input, since it stops running after.
void DspChain::runFading(Entry& entry, float* interleaved, int frames, int channels) {
    const std::size_t samples = std::size_t(frames) * std::size_t(channels);
    std::copy_n(interleaved, samples, dry_.begin());
    auto wetAt = [&](int frame) {
        const float fading = float(std::max(entry.fadeLeft - frame, 0)) / float(kFadeFrames);
        return entry.leaving ? fading : 1.0f - fading;
    };
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            interleaved[std::size_t(i) * std::size_t(channels) + std::size_t(c)] *= wetAt(i);
    run(entry, interleaved, frames, channels);
    for (int i = 0; i < frames; ++i) {
        const float wet = wetAt(i);
        const float outputShare = entry.leaving ? wet : 1.0f;
        for (int c = 0; c < channels; ++c) {
            const std::size_t at = std::size_t(i) * std::size_t(channels) + std::size_t(c);
            interleaved[at] = (1.0f - wet) * dry_[at] + outputShare * interleaved[at];
        }
    }
    entry.fadeLeft = std::max(entry.fadeLeft - frames, 0);
    if (entry.fadeLeft == 0 && entry.leaving) entry.done = true;
}

void DspChain::smoothSeam(float* interleaved, int frames, int channels) {
    if (seamPending_) {
        seamPending_ = false;
        seamLeft_ = kSeamFrames;
        for (int c = 0; c < channels; ++c)
            seamOffset_[std::size_t(c)] =
                2 * last_[std::size_t(c)] - beforeLast_[std::size_t(c)] - interleaved[c];
    }
    for (int i = 0; i < frames && seamLeft_ > 0; ++i, --seamLeft_) {
        const float share = float(seamLeft_) / float(kSeamFrames);
        for (int c = 0; c < channels; ++c)
            interleaved[std::size_t(i) * std::size_t(channels) + std::size_t(c)] +=
                seamOffset_[std::size_t(c)] * share;
    }
}

void DspChain::keepTail(const float* interleaved, int frames, int channels) {
    for (int back = std::min(frames, 2); back >= 1; --back) {
        beforeLast_ = last_;
        for (int c = 0; c < channels; ++c)
            last_[std::size_t(c)] =
                interleaved[std::size_t(frames - back) * std::size_t(channels) + std::size_t(c)];
    }
    tailFrames_ = std::min(tailFrames_ + frames, 2);
}

void DspChain::reset() {
    for (auto& entry : entries_) {
        if (entry.effect) entry.effect->reset();
        if (entry.leaving) entry.done = true;
        entry.fadeLeft = 0;
    }
    // What follows a seek does not continue what went before it.
    seamPending_ = false;
    seamLeft_ = 0;
    tailFrames_ = 0;
}

} // namespace corvala::audio
