/*
 * Keeps an ordered chain of effects and callbacks that edits can replace without stopping the
 * audio. Each add or remove builds a new lineup from the latest one and returns it. The processing
 * side later passes that lineup to adopt(), which carries the fades over and publishes its
 * sequence in adopted_; reclaim() then frees the lineups older than that. process() runs the
 * current lineup in blocks, fading entries in and out. When a callback vanishes without a fade, it
 * smooths the jump by extrapolating from the last two output frames.
 */
#include "audio/DspChain.h"

#include <algorithm>

namespace corvala::audio {

namespace {
// Matches by node identity, not by id, so the same entry can be followed from one lineup to the
// next.
const DspChain::Slot* find(const DspChain::Lineup& lineup, const DspChain::Node* node) {
    for (const auto& slot : lineup.slots)
        if (slot.node.get() == node) return &slot;
    return nullptr;
}
} // namespace

DspChain::DspChain() {
    lineups_.push_back(std::make_unique<Lineup>(0));
    current_ = lineups_.back().get();
}

DspChain::Lineup* DspChain::addCallback(Handle id, int priority, DspCallback callback) {
    auto node = std::make_shared<Node>();
    node->id = id;
    node->priority = priority;
    node->callback = std::move(callback);
    return edit(std::move(node), 0);
}

DspChain::Lineup* DspChain::addEffect(Handle id, int priority, std::unique_ptr<Effect> effect,
                                      std::unique_ptr<Effect> shadow) {
    auto node = std::make_shared<Node>();
    node->id = id;
    node->priority = priority;
    node->effect = std::move(effect);
    node->shadow = std::move(shadow);
    return edit(std::move(node), 0);
}

// Returns null and builds no lineup when no entry that is not already leaving has this id; an id
// of 0 never matches.
DspChain::Lineup* DspChain::remove(Handle id) {
    return edit(nullptr, id);
}

// The latest lineup without what has faded out, with `added` in its place by priority and the
// entry `removed` gone (a callback) or leaving (an effect, which fades out first).
DspChain::Lineup* DspChain::edit(std::shared_ptr<Node> added, Handle removed) {
    reclaim();
    const Lineup& latest = *lineups_.back();
    std::vector<std::pair<std::shared_ptr<Node>, bool>> entries; // node, leaving
    bool found = false;
    for (const Slot& slot : latest.slots) {
        // Entries whose fade-out has finished on the processing side are left out of every later
        // lineup.
        if (slot.done.load(std::memory_order_relaxed)) continue;
        const bool removing = removed && !found && !slot.leaving && slot.node->id == removed;
        found = found || removing;
        // Only the first match is removed. A callback goes at once; an effect stays, marked
        // leaving, so that it can fade out.
        if (removing && !slot.node->effect) continue;
        entries.emplace_back(slot.node, slot.leaving || removing);
    }
    if (removed && !found) return nullptr;
    if (added) {
        // Inserting before the first lower priority runs the chain from high to low and puts an
        // equal priority after those already there: adding 3 to 5,3 gives 5,3,new 3.
        auto after = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
            return entry.first->priority < added->priority;
        });
        entries.emplace(after, std::move(added), false);
    }
    auto next = std::make_unique<Lineup>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        next->slots[i].node = std::move(entries[i].first);
        next->slots[i].leaving = entries[i].second;
    }
    next->sequence = nextSequence_++;
    lineups_.push_back(std::move(next));
    return lineups_.back().get();
}

DspChain::Node* DspChain::node(Handle id) {
    for (const Slot& slot : lineups_.back()->slots)
        if (slot.node->id == id && !slot.leaving) return slot.node.get();
    return nullptr;
}

bool DspChain::adopted(const Lineup* lineup) const {
    return adopted_.load(std::memory_order_acquire) >= lineup->sequence;
}

void DspChain::reclaim() {
    const auto adopted = adopted_.load(std::memory_order_acquire);
    // The adopted lineup itself (sequence equal to adopted_) is kept, since current_ points at it.
    while (lineups_.size() > 1 && lineups_.front()->sequence < adopted)
        lineups_.pop_front();
}

// Takes over the fades under way: an entry that was there goes on where it was, one that is
// new fades in, an effect just removed turns round from where its fade in had got to.
void DspChain::adopt(Lineup* next) {
    const Lineup& before = *current_;
    for (Slot& slot : next->slots) {
        const Slot* was = find(before, slot.node.get());
        int fadeLeft = 0;
        bool done = false;
        if (!was) {
            // An entry added before the first processed frame starts at full strength. One added
            // and removed between two adoptions never runs.
            fadeLeft = started_ && !slot.leaving ? kFadeFrames : 0;
            done = slot.leaving; // removed before it ever ran
        } else if (slot.leaving && !was->leaving) {
            // Turns round mid-fade. With 100 of kFadeFrames left in its fade-in, the fade-out
            // takes kFadeFrames - 100 frames and starts at the same strength. Before any audio it
            // is done at once.
            fadeLeft = started_ ? kFadeFrames - was->fadeLeft : 0;
            done = fadeLeft == 0;
        } else {
            fadeLeft = was->fadeLeft;
            done = was->done.load(std::memory_order_relaxed);
        }
        slot.fadeLeft = fadeLeft;
        slot.done.store(done, std::memory_order_relaxed);
    }
    // A callback dropped without a fade leaves a step in the output. It is smoothed only when two
    // earlier frames exist to extrapolate from.
    for (const Slot& was : before.slots)
        if (was.node->callback && !was.done.load(std::memory_order_relaxed) &&
            !find(*next, was.node.get()))
            seamPending_ = seamPending_ || tailFrames_ >= 2;
    current_ = next;
    // Stored last, with release, so whoever reads adopted_ with acquire also sees the fades set
    // above.
    adopted_.store(next->sequence, std::memory_order_release);
}

void DspChain::process(float* interleaved, int frames, int channels) {
    for (int done = 0; done < frames; done += kBlockFrames) {
        const int count = std::min(kBlockFrames, frames - done);
        processChunk(interleaved + std::size_t(done) * std::size_t(channels), count, channels);
    }
    if (frames > 0) started_ = true;
}

void DspChain::processChunk(float* interleaved, int frames, int channels) {
    // With more than kMaxChannels channels, entries switch in and out at full strength, and
    // neither seam smoothing nor the tail runs.
    const bool canFade = channels <= kMaxChannels;
    for (Slot& slot : current_->slots) {
        if (slot.done.load(std::memory_order_relaxed)) continue;
        if (slot.fadeLeft > 0 && canFade)
            runFading(slot, interleaved, frames, channels);
        else
            run(slot, interleaved, frames, channels);
    }
    if (!canFade) return;
    smoothSeam(interleaved, frames, channels);
    keepTail(interleaved, frames, channels);
}

void DspChain::run(Slot& slot, float* interleaved, int frames, int channels) {
    if (slot.node->effect)
        slot.node->effect->process(interleaved, frames);
    else
        slot.node->callback(interleaved, frames, channels);
}

// The entry is given its input faded in (or out), so that what it keeps (a delay line, a
// reverberation) starts and ends as smoothly as what it lets through; the dry input makes up
// the rest. A leaving entry's output fades with its input, since it stops running after.
void DspChain::runFading(Slot& entry, float* interleaved, int frames, int channels) {
    const std::size_t samples = std::size_t(frames) * std::size_t(channels);
    std::copy_n(interleaved, samples, dry_.begin());
    // The wet share at a frame. Entering from fadeLeft = kFadeFrames, it is 0 at frame 0 and rises
    // by 1/kFadeFrames a frame; leaving, it falls the same way to 0.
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
        // An entering entry's output is kept whole, since its input was already scaled; a leaving
        // one's output is scaled by wet again.
        const float outputShare = entry.leaving ? wet : 1.0f;
        for (int c = 0; c < channels; ++c) {
            const std::size_t at = std::size_t(i) * std::size_t(channels) + std::size_t(c);
            interleaved[at] = (1.0f - wet) * dry_[at] + outputShare * interleaved[at];
        }
    }
    // Fades carry across chunks. A leaving entry is marked done once its fade reaches 0, and the
    // next edit drops it.
    entry.fadeLeft = std::max(entry.fadeLeft - frames, 0);
    if (entry.fadeLeft == 0 && entry.leaving) entry.done.store(true, std::memory_order_relaxed);
}

void DspChain::smoothSeam(float* interleaved, int frames, int channels) {
    if (seamPending_) {
        seamPending_ = false;
        seamLeft_ = kSeamFrames;
        // The offset is where the last two frames point minus where the new output starts. For
        // example, last 0.5, before it 0.4 and new 0.1 give 0.6 - 0.1 = 0.5, so the first frame
        // becomes 0.6.
        for (int c = 0; c < channels; ++c)
            seamOffset_[std::size_t(c)] =
                2 * last_[std::size_t(c)] - beforeLast_[std::size_t(c)] - interleaved[c];
    }
    // The offset is added in full on the first frame and shrinks linearly over kSeamFrames, across
    // chunks if needed.
    for (int i = 0; i < frames && seamLeft_ > 0; ++i, --seamLeft_) {
        const float share = float(seamLeft_) / float(kSeamFrames);
        for (int c = 0; c < channels; ++c)
            interleaved[std::size_t(i) * std::size_t(channels) + std::size_t(c)] +=
                seamOffset_[std::size_t(c)] * share;
    }
}

void DspChain::keepTail(const float* interleaved, int frames, int channels) {
    // With one frame, the old last becomes beforeLast; with two or more, the chunk's final two
    // frames replace both.
    for (int back = std::min(frames, 2); back >= 1; --back) {
        beforeLast_ = last_;
        for (int c = 0; c < channels; ++c)
            last_[std::size_t(c)] =
                interleaved[std::size_t(frames - back) * std::size_t(channels) + std::size_t(c)];
    }
    tailFrames_ = std::min(tailFrames_ + frames, 2);
}

void DspChain::reset() {
    for (Slot& slot : current_->slots) {
        if (slot.node->effect) slot.node->effect->reset();
        // After a seek, leaving entries are dropped at once and every fade is set to 0, so the
        // remaining entries run at full strength.
        if (slot.leaving) slot.done.store(true, std::memory_order_relaxed);
        slot.fadeLeft = 0;
    }
    // What follows a seek does not continue what went before it.
    seamPending_ = false;
    seamLeft_ = 0;
    tailFrames_ = 0;
}

} // namespace corvala::audio
