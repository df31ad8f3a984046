/*
 * Switches a deck between its forward and reversed streams, each paired with a monitor stream, by
 * converting positions between them. Positions are read in bytes from the engine and turned into
 * frames through each channel's own frame size. mirroredFrame carries a position across through
 * the Mirror.h helpers: a main-channel frame goes through the timeline to a source frame before it
 * is mirrored, and back the other way. soundDirection starts the target stream at that frame and
 * then pauses the other. forwardFrame gives the forward frame whichever stream sounds.
 */
#include "vinyl/Direction.h"

#include "audio/AudioEngine.h"
#include "vinyl/Mirror.h"

namespace corvala::vinyl {

namespace {

struct Pair {
    // A handle of 0 means there is no such stream, and the helpers below skip it.
    audio::Handle main = 0;
    audio::Handle monitor = 0;
};

Pair pairOf(const deck::DeckState& deck, Direction direction) {
    const deck::DeckStreams& s = deck.streams;
    const bool monitoring = s.monitoring();
    // The monitor handle is 0 when the deck is not monitoring, so playAt and the pause loop leave
    // it alone.
    if (direction == Direction::Forward) return {s.channel(), monitoring ? s.monitorChannel() : 0};
    return {s.reverseChannel(), monitoring ? s.reverseMonitorChannel() : 0};
}

std::int64_t frameBytes(audio::AudioEngine& engine, audio::Handle handle) {
    const auto info = engine.channelInfo(handle);
    if (!info) return 1;
    // Bytes per frame: channels times 4 for float samples, otherwise times 2, so 16-bit stereo
    // gives 4. Without channel info it returns 1, which keeps the divisions below away from zero.
    return std::int64_t{info->channels} * ((info->flags & audio::kSampleFloat) ? 4 : 2);
}

std::int64_t frameOf(audio::AudioEngine& engine, audio::Handle handle) {
    // A negative position from the engine counts as frame 0.
    return std::max<std::int64_t>(0, engine.position(handle)) / frameBytes(engine, handle);
}

std::int64_t framesIn(audio::AudioEngine& engine, audio::Handle handle) {
    return std::max<std::int64_t>(0, engine.length(handle)) / frameBytes(engine, handle);
}

double rateOf(audio::AudioEngine& engine, audio::Handle handle) {
    const auto info = engine.channelInfo(handle);
    // Falls back to 44100 when the info is missing or reports no frequency.
    return info && info->frequency > 0 ? info->frequency : 44100.0;
}

// The frame `to` goes on from so that it plays the music `from` is heard at.
std::int64_t mirroredFrame(audio::AudioEngine& engine, const deck::DeckStreams& streams,
                           Direction to, audio::Handle from) {
    const audio::Handle reverse = streams.reverseChannel();
    const std::int64_t copyFrames = framesIn(engine, reverse);
    const double rate = rateOf(engine, reverse);
    // To reverse: the main frame becomes a source frame through the timeline, then is mirrored
    // onto the copy. To forward: the copy frame is mirrored back to a source frame, then mapped
    // onto the stretched main channel.
    if (to == Direction::Reverse)
        return mirrorFrame(sourceFrameOf(frameOf(engine, from), streams.timeline(), rate),
                           copyFrames);
    return channelFrameOf(mirrorFrame(frameOf(engine, from), copyFrames), streams.timeline(),
                          rate);
}

Direction other(Direction direction) {
    return direction == Direction::Forward ? Direction::Reverse : Direction::Forward;
}

void playAt(audio::AudioEngine& engine, audio::Handle handle, std::int64_t frame) {
    if (!handle) return;
    // The frame becomes bytes through this handle's own format, so the main and monitor streams
    // may differ in frame size.
    engine.setPosition(handle, frame * frameBytes(engine, handle));
    engine.play(handle);
}

} // namespace

bool directionPlaying(deck::DeckContext& context, const deck::DeckState& deck,
                      Direction direction) {
    const audio::Handle handle = pairOf(deck, direction).main;
    return handle && context.engine.isActive(handle) == audio::Activity::Playing;
}

void soundDirection(deck::DeckContext& context, deck::DeckState& deck, Direction to) {
    auto& engine = context.engine;
    const Pair target = pairOf(deck, to);
    const Pair source = pairOf(deck, other(to));
    if (!target.main || !source.main) return;
    // A target that is already playing keeps its position rather than being moved.
    if (!directionPlaying(context, deck, to)) {
        const std::int64_t frame = mirroredFrame(engine, deck.streams, to, source.main);
        playAt(engine, target.main, frame);
        playAt(engine, target.monitor, frame);
    }
    // The other direction is paused only after the target has started.
    pauseDirection(context, deck, other(to));
}

void pauseDirection(deck::DeckContext& context, deck::DeckState& deck, Direction direction) {
    const Pair pair = pairOf(deck, direction);
    for (const audio::Handle handle : {pair.main, pair.monitor})
        if (handle) context.engine.pauseChannel(handle);
}

void setDirectionFrequency(deck::DeckContext& context, deck::DeckState& deck, Direction direction,
                           float hz) {
    if (direction == Direction::Reverse) {
        // The reversed stream's frequency is set through the deck's streams instead of per handle.
        deck.streams.setReverseFrequency(hz);
        return;
    }
    const Pair pair = pairOf(deck, direction);
    for (const audio::Handle handle : {pair.main, pair.monitor})
        if (handle) context.engine.setAttribute(handle, audio::Attribute::Frequency, hz);
}

std::int64_t forwardFrame(deck::DeckContext& context, const deck::DeckState& deck) {
    auto& engine = context.engine;
    const audio::Handle reverse = deck.streams.reverseChannel();
    // When the reversed stream is not sounding or does not exist, the forward channel's own
    // position is the answer.
    if (!deck.reversePlaying || !reverse) return frameOf(engine, deck.streams.channel());
    return mirroredFrame(engine, deck.streams, Direction::Forward, reverse);
}

} // namespace corvala::vinyl
