#include "library/TrackFacts.h"

#include "text/TimeText.h"

#include "audio/AudioEngine.h"
#include "library/DecodeStream.h"
#include "library/FileTags.h"
#include "library/FolderScan.h"
#include "library/Id3v1.h"
#include "library/TagChoice.h"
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

} // namespace

// Tags are outside text: a ";" or a line break in one would shift the fields of the list line.
void applyTag(LibraryEntry& entry, const TagBlock& tag, const FileTags* unicode) {
    const FileTags none;
    const FileTags& other = unicode ? *unicode : none;
    const auto field = [](const std::string& block, std::size_t bytes, const std::string& text) {
        return text::fieldSafe(chosenTagText(block, bytes, text));
    };
    const std::string title = field(tag.title(), TagBlock::kTextBytes, other.title);
    if (usableTitle(title)) entry.title = title;
    entry.artist = field(tag.artist(), TagBlock::kTextBytes, other.artist);
    entry.album = field(tag.album(), TagBlock::kTextBytes, other.album);
    entry.comment = field(tag.comment(), TagBlock::kTextBytes, other.comment);
    entry.year = field(tag.year(), TagBlock::kYearBytes, other.year);
    entry.genre = genreName(tag.genre());
    if (!hasGenreName(tag.genre()) && !text::trimmed(other.genre).empty())
        entry.genre = text::fieldSafe(other.genre);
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

// An ID3v1 block wins, helped by the file's Unicode tag where the block fell short; without a
// block the file's other tags; without any, an MPEG name still gets the blank block's fields,
// as it always has.
void applyTags(LibraryEntry& entry, const std::optional<audio::Id3v1Block>& block) {
    if (hasId3v1(block)) {
        const auto unicode = readRicherMpegTags(entry.path);
        return applyTag(entry, readId3v1(block), unicode ? &*unicode : nullptr);
    }
    if (const auto tags = readFileTags(entry.path)) return applyTag(entry, *tags);
    if (isMpegName(entry.path)) applyTag(entry, readId3v1(block));
}

std::string bpmFor(const LibraryEntry& entry, bool skipBpm, const BpmDetector& detectBpm) {
    if (skipBpm || !detectBpm || entry.duration == kFailedDuration) return kNoBpm;
    return bpmText(detectBpm(entry.path));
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
    const DecodeStream stream(engine, entry.path);
    if (stream.handle() == 0) {
        entry.duration = kFailedDuration;
    } else {
        applyTags(entry, isMpegName(item) ? engine.id3v1Tag(stream.handle()) : std::nullopt);
        measured.seconds = measuredSeconds(engine, stream.handle());
        entry.duration = durationText(measured.seconds);
    }
    entry.bpm = bpmFor(entry, skipBpm, detectBpm);
    return measured;
}

} // namespace corvala::library
