#pragma once
// Measuring one file for a library list: its duration through a decode-only stream of the
// audio engine, its tags (ID3v1 only where the file has nothing else), and its BPM: detected
// when asked, else the one its tag gives.

#include "audio/EngineTypes.h"
#include "library/LibraryModel.h"

#include <functional>
#include <string>
#include <string_view>

namespace corvala::audio {
class AudioEngine;
}

namespace corvala::library {

// Minutes (at least two digits, not limited to 59) ":" seconds "." milliseconds.
std::string durationText(float seconds);

// "DDD.D" with "." whatever the locale; "000.0" for none.
std::string bpmText(float bpm);

struct TagBlock;
struct FileTags;

// The entry's title (unless the tag has none a list can keep), artist, album, comment, year and
// genre, each made safe for a list line. `unicode` is the file's ID3v2 or APE tag: its text wins
// wherever it has one, and the ID3v1 block, decoded to UTF-8, fills the fields it leaves blank.
void applyTag(LibraryEntry& entry, const TagBlock& tag, const FileTags* unicode = nullptr);

// The same from a file's other tags, when it has no ID3v1 block.
void applyTag(LibraryEntry& entry, const FileTags& tags);

// Names ending (in any case) with "MP3", "MP2", "MP" or "MP1" carry an ID3v1 tag.
bool isMpegName(std::string_view name);

// The tempo of a file in beats per minute, 0 when none was found.
using BpmDetector = std::function<float(const std::string& path)>;

struct MeasuredFile {
    LibraryEntry entry;
    float seconds = 0; // the duration, 0 when the file could not be opened
    audio::EngineError error = audio::EngineError::Ok; // why it could not be opened
};

// The entry for `item` of `folder`: title from the tag or the file name, duration
// "00:00.000" when the engine cannot open the file, BPM "000.0" unless `detectBpm` (when not
// skipped) finds one or the file's tag gives one.
MeasuredFile measureFile(audio::AudioEngine& engine, const std::string& folder,
                         const std::string& item, bool skipBpm, const BpmDetector& detectBpm = {});

} // namespace corvala::library
