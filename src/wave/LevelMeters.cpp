/*
 * Turns a deck's sounding stream into meter segments: soundingLevel reads a level word only while
 * either stream plays, updateMeters splits it and rounds each side to 0 … 10 segments, and the
 * switches and meterDue decide whether a tick draws the meters.
 */
#include "wave/LevelMeters.h"

#include "wave/LevelReading.h"

#include <algorithm>
#include <cmath>

namespace corvala::wave {

bool deckSounds(const audio::AudioEngine& engine, const DeckStreams& streams) {
    const auto playing = [&](audio::Handle h) {
        // A handle of 0 means no stream, so the engine is never asked about it.
        return h != 0 && engine.isActive(h) == audio::Activity::Playing;
    };
    return playing(streams.channel) || playing(streams.reverseChannel);
}

int meterSegments(std::uint16_t level) {
    // nearbyint follows the default rounding mode, to nearest with halves to even, as the
    // program rounds everywhere: 8192 reads 2.5 and lights two segments.
    const int n = static_cast<int>(std::nearbyint(level / 32768.0 * kMeterSegments));
    return std::clamp(n, 0, kMeterSegments);
}

void updateMeters(MeterState& meter, std::uint32_t levelWord) {
    const LevelReading reading = splitLevel(levelWord);
    meter.left = meterSegments(reading.left);
    meter.right = meterSegments(reading.right);
}

std::uint32_t soundingLevel(audio::AudioEngine& engine, const DeckStreams& streams) {
    if (!deckSounds(engine, streams)) return 0;
    // Reads the stream actually heard, the reversed one while reversePlaying is set.
    return engine.level(streams.sounding());
}

void toggleLevelMeter(MeterState& meter) {
    meter.hidden = !meter.hidden;
}

int needleEndX(int segments, int deck, bool rightMeter) {
    const int p = deck == 2 ? 25 : 24;
    // Deck 1 with 5 segments gives 20 + 44 = 64 on the right meter and 20 + 1 = 21 on the left, 43
    // apart.
    return segments * 4 + (rightMeter ? p + 20 : p - 23);
}

bool toggleMeters(MeterSwitches& switches, bool mixInProgress) {
    // During a crossfade the switches stay as they were.
    if (mixInProgress) return false;
    switches.metersShown = !switches.metersShown;
    return true;
}

bool meterDue(const MeterSwitches& switches, const TickConditions& tick, const MeterState& meter) {
    return switches.metersShown && !tick.mixInProgress && tick.sounding && !meter.hidden;
}

} // namespace corvala::wave
