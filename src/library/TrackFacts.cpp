#include "library/TrackFacts.h"

#include "text/TimeText.h"

#include "audio/AudioEngine.h"
#include "library/DecodeStream.h"
#include "library/FileTags.h"
#include "library/FolderScan.h"
#include "library/Id3v1.h"
#include "text/LegacyText.h"
#include "text/ListFile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace corvala::library {

namespace {

bool isUnknownTitle(std::string_view title) {
    const std::string text = text::trimmed(title);
    constexpr std::string_view kUnknown = "UNKNOWN TITLE";
    return text.size() == kUnknown.size() && endsWithNoCase(text, kUnknown);
}

// A title the list format reads as "no entry" keeps the file name instead.
bool usableTitle(const std::string& title) {
    const std::string text = text::trimmed(title);
    return !text.empty() && !isUnknownTitle(title) && text != kNoBpm;
}

// A file's Unicode tag (ID3v2 or APE) says more than its ID3v1 block: 30 bytes in an unknown
// code page. Its text wins wherever it has one; the block stands in where it has none.
std::string preferredText(const std::string& unicode, const std::string& blockField) {
    return text::trimmed(unicode).empty() ? text::legacyToUtf8(blockField) : unicode;
}

} // namespace

// Tags are outside text: a ";" or a line break in one would shift the fields of the list line.
void applyTag(LibraryEntry& entry, const TagBlock& tag, const FileTags* unicode) {
    const FileTags none;
    const FileTags& other = unicode ? *unicode : none;
    const auto field = [](const std::string& text, const std::string& block) {
        return text::fieldSafe(preferredText(text, block));
    };
    const std::string title = field(other.title, tag.title());
    if (usableTitle(title)) entry.title = title;
    entry.artist = field(other.artist, tag.artist());
    entry.album = field(other.album, tag.album());
    entry.comment = field(other.comment, tag.comment());
    entry.year = field(other.year, tag.year());
    entry.genre =
        text::trimmed(other.genre).empty() ? genreName(tag.genre()) : text::fieldSafe(other.genre);
}

void applyTag(LibraryEntry& entry, const FileTags& tags) {
    const std::string title = text::fieldSafe(tags.title);
    if (usableTitle(title)) entry.title = title;
    entry.artist = text::fieldSafe(tags.artist);
    entry.album = text::fieldSafe(tags.album);
    entry.comment = text::fieldSafe(tags.comment);
    entry.year = text::fieldSafe(tags.year);
    entry.genre = text::fieldSafe(tags.genre);
}

namespace {

float measuredSeconds(audio::AudioEngine& engine, audio::Handle stream) {
    const double seconds = engine.bytesToSeconds(stream, engine.length(stream));
    return seconds > 0 ? static_cast<float>(seconds) : 0.0f;
}

// The file's Unicode tags, with its ID3v1 block (read by the engine) standing in where they say
// nothing; without either, an MPEG name still gets the blank block's fields, as it always has.
std::optional<FileTags> applyTags(LibraryEntry& entry,
                                  const std::optional<audio::Id3v1Block>& block) {
    auto tags = readFileTags(entry.path);
    if (hasId3v1(block))
        applyTag(entry, readId3v1(block), tags ? &*tags : nullptr);
    else if (tags)
        applyTag(entry, *tags);
    else if (isMpegName(entry.path))
        applyTag(entry, readId3v1(block));
    return tags;
}

float tagBpm(const std::optional<FileTags>& tags) {
    if (!tags || tags->bpm.empty()) return 0;
    float bpm = 0;
    const char* text = tags->bpm.c_str();
    const auto [end, error] = std::from_chars(text, text + tags->bpm.size(), bpm);
    // A tempo a list line cannot write as "DDD.D" is no tempo.
    return error == std::errc{} && bpm > 0 && bpm < 1000 ? bpm : 0;
}

// The detection's tempo when it runs and finds one, else the tempo the file's tag gives.
std::string bpmFor(const LibraryEntry& entry, bool skipBpm, const BpmDetector& detectBpm,
                   float taggedBpm) {
    if (entry.duration == kFailedDuration) return kNoBpm;
    const float detected = skipBpm || !detectBpm ? 0.0f : detectBpm(entry.path);
    return bpmText(detected > 0 ? detected : taggedBpm);
}

} // namespace

std::string durationText(float seconds) {
    return text::formatTime(seconds);
}

std::string bpmText(float bpm) {
    if (!(bpm > 0)) return kNoBpm;
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                            static_cast<double>(bpm), std::chars_format::fixed, 1);
    std::string text = error == std::errc{} ? std::string(buffer.data(), end) : kNoBpm;
    // Three integer digits, also when rounding carries (99.96 gives "100.0", 9.96 "010.0").
    if (text.size() < 5) text.insert(0, 5 - text.size(), '0');
    return text;
}

bool isMpegName(std::string_view name) {
    return endsWithNoCase(name, "MP3") || endsWithNoCase(name, "MP2") ||
           endsWithNoCase(name, "MP") || endsWithNoCase(name, "MP1");
}

MeasuredFile measureFile(audio::AudioEngine& engine, const std::string& folder,
                         const std::string& item, bool skipBpm, const BpmDetector& detectBpm) {
    MeasuredFile measured;
    LibraryEntry& entry = measured.entry;
    entry.path = (std::filesystem::path(folder) / item).string();
    entry.title = item;
    float taggedBpm = 0;
    const DecodeStream stream(engine, entry.path);
    if (stream.handle() == 0) {
        entry.duration = kFailedDuration;
        measured.error = stream.error();
    } else {
        taggedBpm = tagBpm(
            applyTags(entry, isMpegName(item) ? engine.id3v1Tag(stream.handle()) : std::nullopt));
        measured.seconds = measuredSeconds(engine, stream.handle());
        entry.duration = durationText(measured.seconds);
    }
    entry.bpm = bpmFor(entry, skipBpm, detectBpm, taggedBpm);
    return measured;
}

} // namespace corvala::library
