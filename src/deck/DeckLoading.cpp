// Loading a cue-list entry into a deck: check the file, measure it, fill the track facts and
// texts, reset the deck's points and markers, and place the mix-out point.
#include "deck/DeckOperations.h"

#include "audio/AudioEngine.h"
#include "deck/DeckContext.h"
#include "deck/DeckTicker.h"
#include "deck/TimeFormat.h"
#include "text/ListFile.h"

#include <cmath>
#include <filesystem>

namespace corvala::deck {

namespace {

void resetDeckForLoad(DeckContext& context, DeckState& deck) {
    deck.volumeMax = 1.0f;
    call(context.hooks.trackLoading, deck);
    clearLoopPoints(deck);
    deck.loopOn = false;
    deck.mixOutFraction = deck.positionFraction = deck.musicEndFraction = 0;
    deck.cueEdits = {"00", "00", "000"};
    deck.digitShown[0] = {};
    deck.bpmRoot = 0;
    deck.bpmText = "000";
    deck.tempoRootText = "tempo root";
    deck.viewHeld = false;
}

void fillTexts(DeckContext& context, DeckState& deck, const cue::CueEntry& entry) {
    deck.title = entry.title;
    deck.platterLabel = text::trimmed(entry.title.substr(0, 8));
    if (!context.deck(1).playIndicator() && !context.deck(2).playIndicator()) {
        context.setStatus(deck.title + deck.id.loadedText);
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

// Not part of the list entry: the picture and the key come from the file itself, off this thread.
void readCover(DeckContext& context, DeckState& deck) {
    deck.cover = QImage();
    deck.key.clear();
    deck.coverReader.start(context.clock, deck.filePath, [&context, &deck](TrackCover cover) {
        deck.cover = std::move(cover.image);
        deck.key = std::move(cover.key);
        context.refresh();
    });
}

void measure(DeckContext& context, DeckState& deck) {
    auto& engine = context.engine;
    const audio::Handle probe = deck.streams.probe();
    const auto info = engine.channelInfo(probe);
    if (info) deck.channelsText = std::to_string(info->channels);
    deck.freqRoot = engine.attribute(probe, audio::Attribute::Frequency).value_or(0);
    deck.freqText = std::to_string(std::lround(deck.freqRoot)) + " Htz";
    const double seconds = engine.bytesToSeconds(probe, engine.length(probe));
    deck.lengthMs = static_cast<std::int32_t>(std::lround(std::max(seconds, 0.0) * 1000));
    deck.lengthText = formatTime(deck.lengthMs / 1000.0);
    // Not in a box: a load by the automix must not stop the show for it.
    if (info && info->cutShort)
        context.note(deck.filePath + ": no audio after " + deck.lengthText +
                     ", the rest of the file is left out");
    call(context.hooks.trackMeasured, deck);
    deck.transport = Transport::Stopped;
    deck.showPauseIndicator = false;
    showEndPosition(context, deck);
}

// A file that holds sound the engine may not or cannot decode is not "corrupt": its owner
// needs to know that another copy of it, not a repair, is what would play.
std::string refusalText(audio::EngineError error) {
    switch (error) {
    case audio::EngineError::Protected:
        return " is protected by DRM (encrypted by its seller) and cannot be played...";
    case audio::EngineError::Codec:
        return " holds sound in a codec that cannot be decoded here...";
    default:
        return " is corrupt...";
    }
}

} // namespace

void loadDeck(DeckContext& context, DeckState& deck) {
    const auto& entries = context.cue.list.entries;
    const int row = context.cue.selectedCueRow + context.cue.cueRowShift;
    if (row < 1 || row > static_cast<int>(entries.size())) return;
    loadDeckEntry(context, deck, entries[static_cast<std::size_t>(row - 1)]);
}

void loadDeckEntry(DeckContext& context, DeckState& deck, const cue::CueEntry& entry) {
    context.heartbeat.stop();
    if (!fileExists(entry.path) || entry.duration == "00:00.000") {
        context.warn(entry.path + deck.id.missingSuffix);
        context.cue.moveMode = false;
        context.heartbeat.enableWatchdog();
        return;
    }
    context.waveRedrawPending = true;
    context.clock.processEvents();
    deck.streams.freeProbe();
    deck.streams.openProbe(entry.path, deck.mono);
    if (!deck.streams.probe()) {
        // The deck keeps the track it had, its file included: its title and length would
        // otherwise stand beside a path that Play cannot open.
        context.warn(entry.path + refusalText(deck.streams.probeError()));
        context.heartbeat.enableWatchdog();
        return;
    }
    deck.filePath = entry.path;
    resetDeckForLoad(context, deck);
    fillTexts(context, deck, entry);
    readCover(context, deck);
    measure(context, deck);
    deck.streams.freeProbe();
    call(context.hooks.trackLoaded, deck);
    context.heartbeat.enableWatchdog();
    context.refresh();
}

void toggleMono(DeckContext& context, DeckState& deck) {
    deck.mono = !deck.mono;
    const bool busy =
        deck.transport != Transport::Stopped || deck.streams.activity() == audio::Activity::Playing;
    if (busy)
        context.inform(deck.mono ? "Song will be mono in next loading..."
                                 : "Song will be stereo in next loading...");
    else if (!deck.filePath.empty())
        loadDeckEntry(context, deck, loadedEntry(deck)); // its own track, not the cue selection
}

cue::CueEntry loadedEntry(const DeckState& deck) {
    cue::CueEntry entry;
    entry.path = deck.filePath;
    entry.title = deck.title;
    entry.artist = deck.artist;
    entry.album = deck.album;
    entry.year = deck.year;
    entry.genre = deck.genre;
    entry.comment = deck.comment;
    entry.duration = deck.lengthText;
    entry.bpm = deck.bpmRoot > 0 ? fixedDecimals(deck.bpmRoot, 1) : std::string();
    return entry;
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
