/*
 * Keeps the slide time and the decks' mix-out points in step. Each choice ends in setSlideTime,
 * which stores automixFadeMs, places the mix-out of every loaded deck again unless a mix is in
 * progress, and shows the label panel on its timer. placedMixOutMs is the one formula for a placed
 * point. mixOutPlaced compares a deck's point with it, so a change to the music end or to the
 * mix-at-end flag moves only points that still hold the placed value.
 */
#include "automix/SlideTime.h"

#include "automix/AutomixContext.h"
#include "automix/AutomixTimers.h"
#include "text/ListFile.h"
#include "text/TimeText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace corvala::automix {

namespace {

// Pads below ten only: 5 gives "05", 42 stays "42", and larger counts keep all their digits.
std::string twoDigits(int seconds) {
    std::string text = std::to_string(seconds);
    if (seconds < 10) text.insert(text.begin(), '0');
    return text;
}

// While a crossfade runs the points stay put; decks with no length are skipped, and every other
// deck's point is replaced whether it was placed or set by hand.
void setSlideTime(AutomixContext& context, int fadeMs, const std::string& label) {
    context.automix.automixFadeMs = fadeMs;
    if (!context.automix.mixInProgress) {
        for (deck::DeckState& deck : context.decks) {
            if (deck.lengthMs <= 0) continue;
            placeMixOut(context, deck);
        }
    }
    AutomixState& a = context.automix;
    a.slideLabel = label;
    a.slidePanelShown = true;
    slidePanelTimer(context).start();
    context.refresh();
}

// Reads the seconds from the custom text, so that text must hold digits only; one second becomes
// 1100 ms through customFadeMs.
void applyCustomText(AutomixContext& context) {
    AutomixState& a = context.automix;
    a.slideChoice = SlideChoice::Custom;
    const int seconds = std::stoi(a.customText);
    setSlideTime(context, customFadeMs(seconds), "Slide time: " + a.customText + " seconds");
}

} // namespace

namespace {

// Take a 200000 ms deck with an 8000 ms slide: 200000 − 8000 − 3000 = 189000. With mix at music
// end on and the music ending at 0.9, 180000 − 8000 = 172000 is sooner and wins. A music end of 0
// or less leaves the 3 s rule alone.
std::int32_t placedMixOutMs(const AutomixContext& context, const deck::DeckState& deck) {
    const AutomixState& a = context.automix;
    const std::int32_t beforeEnd = deck.lengthMs - a.automixFadeMs - 3000;
    if (!a.mixAtMusicEnd || deck.musicEndFraction <= 0) return beforeEnd;
    const auto musicEndMs = std::int32_t(std::lround(deck.lengthMs * deck.musicEndFraction));
    return std::min(beforeEnd, musicEndMs - a.automixFadeMs);
}

// True only while the point equals what the current settings would place, so a caller must ask
// before it changes those settings.
bool mixOutPlaced(const AutomixContext& context, const deck::DeckState& deck) {
    return deck.lengthMs > 0 && deck.mixOutMs == placedMixOutMs(context, deck);
}

} // namespace

// A deck shorter than the slide plus 3 s gets a negative point, whose shown time is held at 0 s; a
// deck with no length gets fraction 0.
void placeMixOut(AutomixContext& context, deck::DeckState& deck) {
    deck.mixOutMs = placedMixOutMs(context, deck);
    deck.mixOutFraction = deck.lengthMs > 0 ? float(deck.mixOutMs) / float(deck.lengthMs) : 0.0f;
    const double mixSeconds = std::max(0.0, deck.lengthMs * double(deck.mixOutFraction) / 1000.0);
    deck.mixLabel = "mix:" + text::formatTime(mixSeconds);
    deck.mixEdits = text::timeTexts(text::timeParts(mixSeconds));
}

void musicEndMeasured(AutomixContext& context, deck::DeckState& deck, double musicEndFraction) {
    // Asked before the fraction changes, since afterwards the formula gives another value and a
    // placed point would look hand-set.
    const bool placed = mixOutPlaced(context, deck);
    deck.musicEndFraction = float(musicEndFraction);
    if (placed) placeMixOut(context, deck);
}

void setMixAtMusicEnd(AutomixContext& context, bool on) {
    // Covers the first two decks: whether each point was placed is recorded under the old flag,
    // then only those are placed again under the new one.
    std::array<bool, 2> placed{};
    for (std::size_t i = 0; i < placed.size(); ++i)
        placed[i] = mixOutPlaced(context, context.decks[i]);
    context.automix.mixAtMusicEnd = on;
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (placed[i]) placeMixOut(context, context.decks[i]);
    context.refresh();
}

std::string normalisedCustomText(const std::string& text) {
    const std::string digits = text::trimmed(text);
    // Nine digits at most, so std::stoi stays within int; signs, inner spaces or letters give
    // "00", and "7" gives "07".
    const bool whole = !digits.empty() && digits.size() <= 9 &&
                       std::all_of(digits.begin(), digits.end(),
                                   [](unsigned char c) { return std::isdigit(c) != 0; });
    return whole ? twoDigits(std::stoi(digits)) : "00";
}

// Three slopes: the knob moves 3 per second up to x 30, 2 up to 64, and 1.5 beyond, each passed
// through mixer::roundEven.
int secondsForSlider(int x) {
    if (x <= 30) return mixer::roundEven(x / 3.0);
    if (x <= 64) return mixer::roundEven(x / 2.0);
    return mixer::roundEven(x / 1.5);
}

// The reverse mapping: 8 s gives 24, which is the medium offset, and 20 s gives 40; the result is
// clamped to the slider's travel.
int sliderForSeconds(int seconds, int travel) {
    const int x = seconds <= 10   ? 3 * seconds
                  : seconds <= 30 ? 2 * seconds
                                  : mixer::roundEven(1.5 * seconds);
    return std::clamp(x, 0, travel);
}

int customFadeMs(int seconds) {
    // 12 seconds gives 12000 ms, and 0 gives 0.
    return seconds == 1 ? 1100 : seconds * 1000;
}

void chooseInstantMix(AutomixContext& context) {
    AutomixState& a = context.automix;
    a.slideChoice = SlideChoice::Instant;
    a.customText = "00";
    a.slideSlider.offset = 0;
    setSlideTime(context, 0, "Slide time: 0 second");
}

void chooseMediumMix(AutomixContext& context) {
    AutomixState& a = context.automix;
    a.slideChoice = SlideChoice::Medium;
    a.slideSlider.offset = 24;
    setSlideTime(context, 8000, "Slide time: 8 seconds");
}

void chooseCustomMix(AutomixContext& context) {
    AutomixState& a = context.automix;
    // Normalised first, so that both std::stoi calls, this one and the one in applyCustomText,
    // read a whole number.
    a.customText = normalisedCustomText(a.customText);
    a.slideSlider.offset = sliderForSeconds(std::stoi(a.customText), a.slideSlider.travel());
    applyCustomText(context);
}

void setCustomText(AutomixContext& context, const std::string& text) {
    context.automix.customText = text;
    chooseCustomMix(context);
}

void slideSliderMoved(AutomixContext& context) {
    AutomixState& a = context.automix;
    // Only the text, the label and the panel follow the drag; automixFadeMs and the points wait
    // for the release.
    a.customText = twoDigits(secondsForSlider(a.slideSlider.offset));
    a.slideLabel = "Slide time: " + a.customText + " seconds";
    a.slidePanelShown = true;
    slidePanelTimer(context).start();
    context.refresh();
}

void slideSliderReleased(AutomixContext& context) {
    slideSliderMoved(context);
    applyCustomText(context);
}

} // namespace corvala::automix
