/*
 * Turns the pitch cursor's position into a frequency around the deck's root, and the tempo
 * cursor's position into a percent and back, and writes the tips and labels the widgets draw.
 * applyPitch and resetPitch push the frequency to the deck's main and reversed streams. The pitch
 * cursor and the platter bar follow each other through movePitch and syncPlatterPitch, and
 * pitchFromSlider chooses which one leads.
 */
#include "tempo/Pitch.h"

#include "audio/AudioEngine.h"
#include "deck/DeckOperations.h"

#include <cmath>
#include <cstdlib>

namespace corvala::tempo {

namespace {

constexpr double kSpanHz = 10000;
constexpr double kHalfTravel = kPitchTravel / 2.0;
constexpr int kCatch = 2; // pixels at either end that snap to it
constexpr std::size_t kFreqTextLength = 20;
// A root of 72.67 - 6 = 66.67 and a below-root span of 36.33 - 6 = 30.33 split the travel of 97,
// so position 0 reads +100 and position 97 reads -50.
constexpr double kTempoRoot = 109.0 * 2 / 3 - 12.0 / 2; // 66 2/3
constexpr double kTempoBelowRoot = 109.0 / 3 - 12.0 / 2;

std::string rootText(float freqRoot) {
    return std::to_string(std::lround(freqRoot));
}

} // namespace

int clampToTravel(int position, int travel) {
    // Negative positions fall here too; with a travel of 114, position 1 gives 0 and 113 gives
    // 114.
    if (position < kCatch) return 0;
    if (position > travel - kCatch) return travel;
    return position;
}

PitchReading pitchAt(int pitchPos, float freqRoot) {
    const double y = pitchPos;
    // The centre itself takes this branch, so it reads '+' 0. At position 30 the share is 1 -
    // 30/57 ≈ 0.474, which gives root + 4737 Hz and 47 %.
    if (kPitchCentre >= pitchPos) {
        const double share = 1 - y / kHalfTravel;
        return {static_cast<int>(std::lround(freqRoot + std::round(share * kSpanHz))),
                static_cast<int>(std::lround(share * 100)), '+'};
    }
    const double share = (y - kHalfTravel) / kHalfTravel;
    return {static_cast<int>(std::lround(freqRoot - std::round(share * kSpanHz))),
            static_cast<int>(std::lround(share * 100)), '-'};
}

int tempoPercentAt(int tempoPos) {
    const int root = static_cast<int>(std::lround(kTempoRoot));
    // Both 67 and 68 count as the root, so a one-pixel slip still reads 0; 66 reads 1 and 69 reads
    // -4.
    if (tempoPos == root || tempoPos == root + 1) return 0;
    if (tempoPos < kTempoRoot)
        return 100 - static_cast<int>(std::lround(tempoPos / kTempoRoot * 100));
    return -static_cast<int>(std::lround((tempoPos - kTempoRoot) * 50 / kTempoBelowRoot));
}

int tempoPosFor(int percent) {
    if (percent == 0) return kTempoRootPos;
    int nearest = kTempoRootPos;
    // The strict comparison keeps the first position found on a tie, starting from the root; a
    // percent beyond +100 or -50 lands at an end.
    for (int pos = 0; pos <= kTempoTravel; ++pos)
        if (std::abs(tempoPercentAt(pos) - percent) < std::abs(tempoPercentAt(nearest) - percent))
            nearest = pos;
    return nearest;
}

std::string tempoTipFor(int percent) {
    if (percent == 0) return "tempo root";
    return "tempo " + std::string(percent > 0 ? "+" : "") + std::to_string(percent) + " %";
}

void applyPitch(deck::DeckContext& context, DeckPitch& pitch, deck::DeckState& deck) {
    const PitchReading reading = pitchAt(pitch.pitchPos, deck.freqRoot);
    const std::string sign(1, reading.sign);
    pitch.pitchTip = std::to_string(reading.frequencyHz) + " Htz: " + sign +
                     std::to_string(reading.percent) + " %";
    deck.freqText = pitch.pitchTip.substr(0, kFreqTextLength);
    pitch.pitchLabel = sign + std::to_string(reading.percent);
    // The tip and labels change even with no file; only the streams need one.
    if (!deck::fileExists(deck.filePath)) return;
    const auto hz = static_cast<float>(reading.frequencyHz);
    deck.streams.setAttribute(audio::Attribute::Frequency, hz);
    setReversedFrequency(context, deck, hz);
}

void setReversedFrequency(deck::DeckContext&, deck::DeckState& deck, float hz) {
    deck.streams.setReverseFrequency(hz);
}

void movePitch(deck::DeckContext& context, DeckPitch& pitch, deck::DeckState& deck, int pitchPos) {
    pitch.pitchPos = clampToTravel(pitchPos, kPitchTravel);
    pitch.pitchFromSlider = true;
    applyPitch(context, pitch, deck);
    // The platter bar scales 0…114 onto 0…250, so the centre 57 gives 125.
    pitch.platterPitch =
        static_cast<int>(std::lround(pitch.pitchPos * double(kPlatterTravel) / kPitchTravel));
}

void syncPlatterPitch(deck::DeckContext& context, DeckPitch& pitch, deck::DeckState& deck) {
    if (!deck::fileExists(deck.filePath)) return;
    if (!deck.streams.channel()) deck::prepareDeck(context, deck);
    // A slider move leaves pitchFromSlider set, so the bar does not pull the cursor back. The
    // mapping inverts movePitch's, so 125 gives 57; nothing is applied to the streams here.
    if (!pitch.pitchFromSlider)
        pitch.pitchPos = static_cast<int>(
            std::lround(kPitchTravel * double(pitch.platterPitch) / kPlatterTravel));
}

void resetPitch(deck::DeckContext& context, DeckPitch& pitch, deck::DeckState& deck) {
    pitch.platterPitch = kPlatterCentre;
    // Set so that a later syncPlatterPitch leaves the centred cursor where it is.
    pitch.pitchFromSlider = true;
    pitch.pitchLabel = "000";
    pitch.pitchTip = "Pich " + rootText(deck.freqRoot) + " Htz";
    deck.freqText = pitch.pitchTip.substr(0, kFreqTextLength);
    // 0 is the stream's own rate, whatever it was opened at.
    deck.streams.setAttribute(audio::Attribute::Frequency, 0);
    // The reversed copy too, or a direction change plays it at the old pitch.
    setReversedFrequency(context, deck, 0);
    pitch.pitchPos = kPitchCentre;
}

void resetPitchAndTempo(DeckPitch& pitch, const deck::DeckState& deck) {
    // Only the numbers and texts reset; the streams and deck.freqText are left as they are.
    pitch.tempoPos = kTempoRootPos;
    pitch.tempoPercent = 0;
    pitch.tempoLabel.clear();
    pitch.pitchPos = kPitchCentre;
    pitch.platterPitch = kPlatterCentre;
    pitch.pitchFromSlider = true;
    pitch.pitchTip = rootText(deck.freqRoot) + " Htz: 0%";
    pitch.pitchLabel = "+0";
}

} // namespace corvala::tempo
