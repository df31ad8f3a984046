// Loading a cue-list entry into a deck: check the file, measure it, fill the track facts and
// texts, reset the deck's points and markers, and place the mix-out point.
#include "deck/DeckOperations.h"

#include "app/AppContext.h"
#include "audio/AudioEngine.h"
#include "deck/DeckStreams.h"
#include "deck/DeckTicker.h"
#include "deck/TimeFormat.h"
#include "fx/DeckEffects.h"
#include "library/ListFile.h"
#include "tempo/PitchTempo.h"
#include "vinyl/Platter.h"
#include "wave/WaveformView.h"

#include <cmath>
#include <filesystem>

namespace corvala::deck {

namespace {

audio::Handle openProbe(audio::AudioEngine& engine, const DeckState& deck) {
    const std::uint32_t flags = audio::kStreamDecode | (deck.mono ? audio::kSampleMono : 0);
    audio::Handle probe = engine.streamCreateFile(deck.filePath, flags);
    if (!probe) probe = engine.musicLoad(deck.filePath, kModuleFlags);
    return probe;
}

void resetDeckForLoad(app::AppContext& context, DeckState& deck) {
    vinyl::platterLoaded(context, deck);
    deck.volumeMax = 1.0f;
    fx::resetDeckEffectsOnLoad(context, deck);
    deck.loopStartMs = deck.loopEndMs = 0;
    deck.loopOn = false;
    deck.loopStartFraction = deck.loopEndFraction = 0;
    deck.mixOutFraction = deck.positionFraction = 0;
    deck.cueEdits = {"00", "00", "000"};
    deck.digitShown[0] = {};
    deck.bpmRoot = 0;
    deck.bpmText = "000";
    deck.tempoRootText = "tempo root";
    tempo::resetPitchAndTempo(context, deck);
    deck.viewHeld = false;
}

void fillTexts(app::AppContext& context, DeckState& deck, const cue::CueEntry& entry) {
    deck.title = entry.title;
    deck.platterLabel = library::trimmed(entry.title.substr(0, 8));
    if (!context.deck(1).playIndicator() && !context.deck(2).playIndicator()) {
        setStatus(context, deck.title + deck.id.loadedText);
        context.statusLine2 = context.statusLine;
    }
    deck.artist = entry.artist;
    deck.album = entry.album;
    deck.year = entry.year;
    deck.genre = entry.genre;
    deck.comment = entry.comment;
    const Bpm bpm = parseBpm(entry.bpm);
    deck.bpmRoot = bpm.root;
    deck.bpmText = bpm.text;
}

void measure(app::AppContext& context, DeckState& deck) {
    auto& engine = context.engine;
    if (auto info = engine.channelInfo(deck.probeStream))
        deck.channelsText = std::to_string(info->channels);
    deck.freqRoot = engine.attribute(deck.probeStream, audio::Attribute::Frequency).value_or(0);
    deck.freqText = std::to_string(std::lround(deck.freqRoot)) + " Htz";
    const double seconds = engine.bytesToSeconds(deck.probeStream, engine.length(deck.probeStream));
    deck.lengthMs = static_cast<std::int32_t>(std::lround(std::max(seconds, 0.0) * 1000));
    deck.lengthText = formatTime(deck.lengthMs / 1000.0);
    placeMixOut(context, deck);
    deck.transport = Transport::Stopped;
    deck.showPauseIndicator = false;
    showEndPosition(context, deck);
}

} // namespace

void loadDeck(app::AppContext& context, DeckState& deck) {
    const auto& entries = context.cue.list.entries;
    const int row = context.cue.selectedCueRow + context.cue.cueRowShift;
    if (row < 1 || row > static_cast<int>(entries.size())) return;
    loadDeckEntry(context, deck, entries[static_cast<std::size_t>(row - 1)]);
}

void loadDeckEntry(app::AppContext& context, DeckState& deck, const cue::CueEntry& entry) {
    stopHeartbeat(context);
    if (!fileExists(entry.path) || entry.duration == "00:00.000") {
        context.warn(entry.path + deck.id.missingSuffix);
        context.cue.moveMode = false;
        enableWatchdog(context);
        return;
    }
    context.waveRedrawPending = true;
    context.clock.processEvents();
    deck.filePath = entry.path;
    freeStream(context.engine, deck.probeStream);
    deck.probeStream = openProbe(context.engine, deck);
    if (!deck.probeStream) {
        context.warn(entry.path + " is corrupt...");
        enableWatchdog(context);
        return;
    }
    resetDeckForLoad(context, deck);
    fillTexts(context, deck, entry);
    measure(context, deck);
    freeStream(context.engine, deck.probeStream);
    deck.waveLoading = true;
    wave::resetWaveform(context, deck);
    deck.waveLoading = false;
    vinyl::platterLoaded(context, deck);
    enableWatchdog(context);
    context.refresh();
}

void toggleMono(app::AppContext& context, DeckState& deck) {
    deck.mono = !deck.mono;
    const bool busy = deck.transport != Transport::Stopped ||
                      context.engine.isActive(deck.channel) == audio::Activity::Playing;
    if (busy)
        context.inform(deck.mono ? "Song will be mono in next loading..."
                                 : "Song will be stereo in next loading...");
    else
        loadDeck(context, deck);
}

std::string trackInfoText(const DeckState& deck) {
    std::error_code error;
    const auto size = std::filesystem::file_size(deck.filePath, error);
    const std::string lines[] = {
        "Infos for player " + std::to_string(deck.id.number),
        "",
        "Path: " + deck.filePath,
        "Title: " + deck.title,
        "Artist: " + deck.artist,
        "Album: " + deck.album,
        "Genre: " + deck.genre,
        "Year: " + deck.year,
        "Comment: " + deck.comment,
        "Duration: " + deck.lengthText,
        "Frequency Root: " + std::to_string(std::lround(deck.freqRoot)) + " Htz",
        "Frequency Now: " + deck.freqText,
        "BPM Root: " + fixedDecimals(deck.bpmRoot, 1),
        "BPM Now: " + deck.tempoRootText,
        "Resolution: 32-bits floating point",
        "Number of channels: " + deck.channelsText,
        "Size of file: " + std::to_string(error ? 0 : size) + " octets",
    };
    std::string text;
    for (const auto& line : lines)
        text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

} // namespace corvala::deck
