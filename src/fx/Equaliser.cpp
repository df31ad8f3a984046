/*
 * Drives a deck's 15 parametric bands: fx.bandFx holds each band's engine handle and
 * fx.bandPosition its slider position. The stored position is what counts, because
 * installEqualiser builds fresh bands at 0 dB and then applies every stored position through
 * applyBand. setBandPosition always stores the position but reaches the engine only while both a
 * band handle and the main channel exist. Positions changed with the equaliser off therefore take
 * effect at the next install. Presets carry positions as text made by positionsText and read back
 * by positionsFrom.
 */
#include "fx/Equaliser.h"

#include "audio/AudioEngine.h"
#include "deck/DeckState.h"
#include "text/ListFile.h"

#include <algorithm>
#include <charconv>

namespace corvala::fx {

namespace {

constexpr int kBandPriority = 1;
// Each band spans 18 semitones, one and a half octaves, around its centre.
constexpr float kBandwidthSemitones = 18;

bool hasFile(const deck::DeckState& deck) {
    return deck::fileExists(deck.filePath);
}

void removeBands(audio::AudioEngine& engine, audio::Handle channel, DeckFx& fx) {
    for (audio::Handle& band : fx.bandFx) {
        if (band && channel) engine.removeFx(channel, band); // stale handles fail harmlessly
        // Each handle is zeroed, so applyBand leaves the engine alone until addBands runs again.
        band = 0;
    }
}

// Fresh bands at their centres, 0 dB.
void addBands(audio::AudioEngine& engine, audio::Handle channel, DeckFx& fx) {
    for (int i = 0; i < kBands; ++i) {
        audio::Handle& band = fx.bandFx[std::size_t(i)];
        // Every band starts at 0 dB; installEqualiser then applies the stored positions, and
        // resetEqualiser sets them flat.
        band = engine.setFx(channel, audio::EffectType::ParamEq, kBandPriority);
        engine.setFxParameters(
            band, audio::ParamEqParams{bands()[std::size_t(i)].centreHz, kBandwidthSemitones, 0});
    }
}

// The band's gain from its position, on the band installed on the main channel, if any.
void applyBand(audio::AudioEngine& engine, const deck::DeckState& deck, const DeckFx& fx,
               int band) {
    const audio::Handle handle = fx.bandFx[std::size_t(band)];
    if (!deck.streams.channel() || !handle) return;
    // The band's current parameters are read back so only the gain changes, keeping the centre and
    // bandwidth that addBands set.
    auto params = engine.fxParameters(handle);
    if (!params || !std::holds_alternative<audio::ParamEqParams>(*params)) return;
    auto eq = std::get<audio::ParamEqParams>(*params);
    eq.gainDb = bandGainDb(fx.bandPosition[std::size_t(band)]);
    engine.setFxParameters(handle, eq);
}

} // namespace

const std::array<Band, kBands>& bands() {
    // Index 0 is the 60 Hz band and index 14 the 16000 Hz one; every function here numbers bands
    // by this index.
    static const std::array<Band, kBands> table{{{60, "60"},
                                                 {100, "100"},
                                                 {200, "200"},
                                                 {400, "400"},
                                                 {600, "600"},
                                                 {1000, "1 k"},
                                                 {2000, "2 k"},
                                                 {3000, "3 k"},
                                                 {5000, "5 k"},
                                                 {7000, "7 k"},
                                                 {8000, "8 k"},
                                                 {10000, "10k"},
                                                 {12000, "12k"},
                                                 {14000, "14k"},
                                                 {16000, "18k"}}};
    return table;
}

float bandGainDb(int position) {
    // Higher positions cut. On the 0..30 scale with flat at 15, position 15 gives 0 dB, 0 gives
    // +15 dB and 30 gives -15 dB.
    return float(kFlatPosition - position);
}

std::string gainLabel(int position) {
    // The same difference as text, so position 20 is labelled "-5".
    return std::to_string(kFlatPosition - position);
}

void setBandPosition(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx, int band,
                     int position) {
    // A band number out of range changes nothing; a position out of range is clamped, so 35 is
    // stored as the deepest cut.
    if (band < 0 || band >= kBands) return;
    fx.bandPosition[std::size_t(band)] = std::clamp(position, 0, kDeepestCut);
    applyBand(engine, deck, fx, band);
}

void installEqualiser(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    const audio::Handle channel = deck.streams.channel();
    // Without a main channel nothing changes, not even the handles.
    if (!channel) return;
    // The old bands go first, so repeated installs never stack a second set on the channel.
    removeBands(engine, channel, fx);
    addBands(engine, channel, fx);
    for (int band = 0; band < kBands; ++band)
        applyBand(engine, deck, fx, band);
}

void reinstallEqualiser(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    // With the switch off, the new channel gets no bands and the stored positions wait.
    if (fx.eqOn) installEqualiser(engine, deck, fx);
}

void setEqualiserOn(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx, bool on) {
    // The switch is recorded even when the file is missing, so the next reinstall honours it.
    fx.eqOn = on;
    if (!hasFile(deck)) return;
    if (on)
        installEqualiser(engine, deck, fx);
    else if (const audio::Handle channel = deck.streams.channel())
        removeBands(engine, channel, fx);
}

void resetEqualiser(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx) {
    const audio::Handle channel = deck.streams.channel();
    // Fresh bands start at 0 dB, and the loop below then stores and applies flat everywhere; with
    // the equaliser off only the stored positions change.
    if (fx.eqOn && hasFile(deck) && channel) {
        removeBands(engine, channel, fx);
        addBands(engine, channel, fx);
    }
    for (int band = 0; band < kBands; ++band)
        setBandPosition(engine, deck, fx, band, kFlatPosition);
}

std::string positionsText(const std::array<int, kBands>& positions) {
    // Fifteen flat positions give "15;" fifteen times, trailing ";" included, the form presets and
    // the door's saved text hold.
    std::string text;
    for (int position : positions)
        text += std::to_string(position) + ";";
    return text;
}

std::optional<std::array<int, kBands>> positionsFrom(std::string_view values) {
    const std::string trimmedValues = text::trimmed(values);
    std::array<int, kBands> positions{};
    std::size_t start = 0;
    for (int& position : positions) {
        // The last field may lack its ";".
        const std::size_t end = std::min(trimmedValues.find(';', start), trimmedValues.size());
        if (start > end) return std::nullopt;
        const std::string field = text::trimmed(trimmedValues.substr(start, end - start));
        const char* last = field.data() + field.size();
        const auto [stop, error] = std::from_chars(field.data(), last, position);
        // from_chars must consume the whole field, so "14x" and an empty field fail; "-1" parses
        // but fails the range check below.
        if (field.empty() || error != std::errc{} || stop != last) return std::nullopt;
        if (position < 0 || position > kDeepestCut) return std::nullopt;
        // Fields after the fifteenth are never read.
        start = end + 1;
    }
    return positions;
}

bool applyPreset(audio::AudioEngine& engine, deck::DeckState& deck, DeckFx& fx,
                 const EqPreset& preset) {
    const auto positions = positionsFrom(preset.values);
    // Nothing is set unless all 15 fields are valid, so a bad preset leaves every band as it was.
    if (!positions) return false;
    for (int band = 0; band < kBands; ++band)
        setBandPosition(engine, deck, fx, band, (*positions)[std::size_t(band)]);
    return true;
}

} // namespace corvala::fx
