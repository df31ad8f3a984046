/*
 * Checks cue entries against the audio engine only as the decks reach them, and erases each that
 * cannot play from the shared cue list, counting it in dropped_. keepIfPlayable does every erase,
 * for the first two rows at start-up and for the row the automix chose.
 */
#include "render/PlayableEntries.h"

#include "audio/AudioEngine.h"
#include "automix/AutomixContext.h"
#include "automix/MixFinish.h"
#include "deck/DeckState.h"
#include "render/Printable.h"
#include "text/ListFile.h"
#include "text/TimeText.h"

#include <filesystem>
#include <ostream>

namespace corvala::render {

namespace {

// What the deck would say when loading the entry, or empty when it would play; `note` what it
// would note in the session log.
std::string loadProblem(audio::AudioEngine& engine, const cue::CueEntry& entry, std::string& note) {
    std::error_code error;
    // A missing file, or an entry whose duration is zero, gets the deck's missing suffix without
    // anything being opened.
    if (!std::filesystem::is_regular_file(entry.path, error) ||
        text::trimmed(entry.duration) == "00:00.000")
        return entry.path + deck::deckIdentity(1).missingSuffix;
    // A decoding stream is tried first, then a music load; only when both fail is the entry
    // corrupt. Each probe that opens is freed at once.
    audio::Handle probe = engine.streamCreateFile(entry.path, audio::kStreamDecode);
    if (probe) {
        if (const auto info = engine.channelInfo(probe); info && info->cutShort)
            note = entry.path + ": no audio after " +
                   text::fixedDecimals(engine.bytesToSeconds(probe, engine.length(probe)), 1) +
                   " s, the rest of the file is left out";
        engine.streamFree(probe);
        return {};
    }
    probe = engine.musicLoad(entry.path,
                             audio::kMusicPrescan | audio::kMusicPosReset | audio::kMusicRamps);
    if (probe) {
        engine.musicFree(probe);
        return {};
    }
    return entry.path + " is corrupt...";
}

} // namespace

int PlayableEntries::count() const {
    return static_cast<int>(context_.cue.list.entries.size());
}

bool PlayableEntries::keepIfPlayable(int row) {
    auto& entries = context_.cue.list.entries;
    std::string note;
    const std::string problem = loadProblem(context_.engine, entries[std::size_t(row - 1)], note);
    if (!note.empty()) err_ << "corvala-render: " << printable(note) << "\n";
    if (problem.empty()) return true;
    err_ << "corvala-render: skipped: " << printable(problem) << "\n";
    // Erasing moves the next entry up into the same row, so callers check that row again rather
    // than the one after it.
    entries.erase(entries.begin() + (row - 1));
    ++dropped_;
    return false;
}

bool PlayableEntries::checkStartup() {
    // For A (bad), B, C (bad), D: row 1 drops A and keeps B, and row 2 drops C and keeps D.
    for (int row : {1, 2})
        while (row <= count() && !keepIfPlayable(row)) {
        }
    return count() > 0;
}

void PlayableEntries::checkNextSong(const deck::DeckState& incoming) {
    auto& cue = context_.cue;
    auto& automix = context_.automix;
    int row = cue.selectedCueRow + cue.cueRowShift;
    while (row >= 1 && row <= count() && !keepIfPlayable(row))
        row = automix::nextCueRow(row - 1, cue.list.entries, {incoming.filePath},
                                  automix.randomOrder, automix.random);
    cue.cueRowShift = row - cue.selectedCueRow;
}

} // namespace corvala::render
