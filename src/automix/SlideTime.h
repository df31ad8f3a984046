#pragma once
// The slide time (`automixFadeMs`): the three choices, the two-digit custom field and the slide
// slider. Every change moves the decks' mix-out points (unless a crossfade runs) and shows its
// "Slide time: " label for a second. A crossfade that is running carries on with the new slide
// time from the progress it has made.

#include <string>

namespace corvala::deck {
struct DeckState;
}

namespace corvala::automix {

struct AutomixContext;

// The mix-out point from the deck's length and the slide time, with its marker and label:
// 3 s before the end once the slide is over, or, with mix at the end of the music on, early
// enough that the slide is over where the music ends if that comes sooner.
void placeMixOut(AutomixContext& context, deck::DeckState& deck);
// The scan found where the deck's music ends (a fraction of its length). A mix-out point that
// is still the one placeMixOut gave moves there; one set by hand or by a preset stays.
void musicEndMeasured(AutomixContext& context, deck::DeckState& deck, double musicEndFraction);
// Mix at the end of the music switched; the decks' placed points follow.
void setMixAtMusicEnd(AutomixContext& context, bool on);

// The custom field's text as it is used: "00" unless a whole number, at least two digits.
std::string normalisedCustomText(const std::string& text);
// The slide slider: seconds for a knob at x, and the knob for a number of seconds.
int secondsForSlider(int x);
int sliderForSeconds(int seconds, int travel);
// The slide time for a custom number of seconds: one second would be too short to hear.
int customFadeMs(int seconds);

void chooseInstantMix(AutomixContext& context); // "Instant mix, slide time = 0 second"
void chooseMediumMix(AutomixContext& context);  // "Medium mix, slide time = 8 second"
void chooseCustomMix(AutomixContext& context);  // "Custom mix, slide time = custom time"
// The custom field was edited and left (or double-clicked).
void setCustomText(AutomixContext& context, const std::string& text);
// While the slide knob is dragged: the custom text and the label follow it.
void slideSliderMoved(AutomixContext& context);
// On release: the slide time from the custom text.
void slideSliderReleased(AutomixContext& context);

} // namespace corvala::automix
