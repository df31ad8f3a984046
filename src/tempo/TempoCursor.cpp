/*
 * Turns the tempo slider's cursor gestures into tempo state. A press checks the file, the
 * seven-minute rule and the busy tool before it fixes the percent. Each move works out the percent
 * from the cursor's position and rewrites the tip and label. A release hands the deck to
 * applyTempo, and the reset puts the cursor back at the root position and the deck back on its
 * source file. A refusal sets tempoRefused, which moveTempo and releaseTempo check (with toolBusy)
 * before doing anything, so the rest of a refused gesture has no effect.
 */
#include "tempo/TempoCursor.h"

#include "audio/AudioEngine.h"
#include "deck/TimeFormat.h"

namespace corvala::tempo {

namespace {

std::string percentText(int percent) {
    return std::to_string(percent);
}

// Only positive values get a '+'; to_string already puts a '-' on negative ones and leaves zero
// bare. So 5 gives "+5", -3 gives "-3" and 0 gives "0".
std::string signedPercent(int percent) {
    std::string text = percentText(percent);
    if (percent > 0) text.insert(text.begin(), '+');
    return text;
}

void showKnownBpm(DeckBpm& state, DeckPitch& pitch, const deck::DeckState& deck, int percent) {
    // The BPM heard at this percent: with a root of 120 and +10 %, 10 × 120 / 100 + 120 = 132.
    const float bpm = percent * deck.bpmRoot / 100 + deck.bpmRoot;
    // At zero the tip names the root BPM instead of showing a signed percent of zero.
    if (percent == 0)
        state.tempoTip = "Root BPM: " + deck::fixedDecimals(deck.bpmRoot, 1);
    else
        state.tempoTip =
            "BPM: " + deck::fixedDecimals(bpm, 1) + " " + signedPercent(percent) + " %";
    pitch.tempoLabel = bpmLabel(bpm);
}

// Used when the root BPM is not positive, so no BPM can be worked out. The texts carry only the
// percent, "000" at the root, and deck.tempoRootText mirrors the label.
void showPercentOnly(DeckBpm& state, DeckPitch& pitch, deck::DeckState& deck, int percent) {
    if (percent == 0) {
        state.tempoTip = "Root BPM";
        pitch.tempoLabel = "000";
    } else {
        state.tempoTip = "Root BPM " + signedPercent(percent) + " %";
        pitch.tempoLabel = signedPercent(percent);
    }
    deck.tempoRootText = pitch.tempoLabel;
}

// True only for a track longer than seven minutes that is playing now; a paused long track may
// still be stretched.
bool playingTooLong(const deck::DeckState& deck) {
    return deck.lengthMs > kLongestPlayingStretchMs &&
           deck.streams.activity() == audio::Activity::Playing;
}

} // namespace

bool pressTempo(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck) {
    DeckStretch& stretch = tempo.stretchOf(deck);
    // Cleared on every press, so a refusal from an earlier gesture does not block this one.
    stretch.tempoRefused = false;
    if (!deck::fileExists(deck.filePath)) return false;
    if (playingTooLong(deck)) {
        // Marking the refusal makes the drag and release of this same gesture do nothing, because
        // both check tempoRefused first.
        context.warn("Stretching song > 7 min only possible if song paused");
        stretch.tempoRefused = true;
        return false;
    }
    // A detection or change already on the tool: no warning and no refusal mark, just false.
    if (tempo.of(deck).toolBusy) return false;
    DeckPitch& pitch = tempo.pitchOf(deck);
    // The percent is taken from where the cursor sits now, so the tip shown while it is held
    // starts from that value.
    pitch.tempoPercent = tempoPercentAt(pitch.tempoPos);
    tempo.of(deck).tempoTip = tempoTipFor(pitch.tempoPercent);
    deck.tempoRootText = percentText(pitch.tempoPercent) + " %";
    return true;
}

void moveTempo(TempoState& tempo, deck::DeckState& deck, int tempoPos) {
    if (tempo.stretchOf(deck).tempoRefused || tempo.of(deck).toolBusy) return;
    DeckPitch& pitch = tempo.pitchOf(deck);
    // The position is clamped to the travel before the percent is derived from it, so a drag past
    // either end stops at that end.
    pitch.tempoPos = clampToTravel(tempoPos, kTempoTravel);
    pitch.tempoPercent = tempoPercentAt(pitch.tempoPos);
    if (deck.bpmRoot > 0)
        showKnownBpm(tempo.of(deck), pitch, deck, pitch.tempoPercent);
    else
        showPercentOnly(tempo.of(deck), pitch, deck, pitch.tempoPercent);
}

void releaseTempo(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck) {
    if (tempo.stretchOf(deck).tempoRefused || tempo.of(deck).toolBusy) return;
    // If the file vanished since the press, no change starts and the cursor stays where it was
    // dragged.
    if (deck::fileExists(deck.filePath)) applyTempo(context, tempo, deck);
}

void resetTempoKey(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck) {
    // With the label cleared, the column falls back to the deck's BPM text, even when resetTempo
    // below returns early.
    tempo.pitchOf(deck).tempoLabel.clear();
    resetTempo(context, tempo, deck);
}

void resetTempo(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck) {
    DeckPitch& pitch = tempo.pitchOf(deck);
    DeckBpm& state = tempo.of(deck);
    // Nothing to do at the root tempo, without a file, or while the tool works.
    if (pitch.tempoPercent == 0 || !deck::fileExists(deck.filePath) || state.toolBusy) return;
    // The deck counts as busy while the source file is put back, so the find button and cursor
    // presses treat it as a running job.
    state.toolBusy = true;
    pitch.tempoPos = kTempoRootPos;
    pitch.tempoPercent = 0;
    state.tempoTip = "tempo root";
    context.heartbeat.stop();
    // Whether or not the source opens again, the deck is free for the next change.
    if (tempo.stretchOf(deck).played != PlayedFile::Source) restoreSourceFile(context, tempo, deck);
    state.toolBusy = false;
    context.heartbeat.enableWatchdogUnlessHeld();
    context.refresh();
}

} // namespace corvala::tempo
