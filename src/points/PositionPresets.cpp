#include "points/PositionPresets.h"

#include "text/ListFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <system_error>
#include <utility>

namespace corvala::points {

namespace fs = std::filesystem;
using library::FileResult;

namespace {

constexpr int kGroups = 4;
constexpr int kLineSeparators = 2 + kGroups; // after the path, the name and each group

FileResult failure(std::string error) {
    return {false, std::move(error)};
}

// The four groups of a points text, each made safe and closed by ";". A missing group is empty,
// so that every written line has the four groups a reader needs.
std::string normalPoints(std::string_view points) {
    std::string text;
    for (const auto& group : text::fields(points, kGroups))
        text += text::cleanField(group) + ";";
    return text;
}

// Characters `first`-`last` (counted from 1) of a group, trimmed; what stands there if anything.
std::string groupPart(std::string_view group, std::size_t first, std::size_t last) {
    if (group.size() < first) return {};
    return text::trimmed(group.substr(first - 1, last - first + 1));
}

// A preset as the file holds it, so that presets compare equal to what a reader gives back.
PositionPreset normalised(const PositionPreset& preset) {
    return {text::cleanField(preset.filePath), text::cleanField(preset.name),
            normalPoints(preset.points)};
}

// The text after the line's `count`-th ";"; the caller has made sure the line holds that many.
std::string afterSeparators(std::string_view line, int count) {
    std::size_t start = 0;
    for (int i = 0; i < count; ++i)
        start = line.find(';', start) + 1;
    return std::string(line.substr(start));
}

FileResult writePresets(const fs::path& listFolder, const std::vector<PositionPreset>& presets) {
    std::error_code error;
    fs::create_directories(listFolder, error);
    if (error) return failure(error.message());
    std::string message;
    if (!text::writeFileAtomically(presetFilePath(listFolder).string(), presetsFileText(presets),
                                   &message))
        return failure(message);
    return {};
}

// Reads the file as it is now, changes it and writes it back; `presets` takes the result only
// once it is on disk, so a failed write leaves memory and file agreeing.
template <typename Change>
FileResult rewrite(const fs::path& listFolder, std::vector<PositionPreset>& presets,
                   Change change) {
    std::vector<PositionPreset> onDisk;
    if (auto read = readPresets(listFolder, onDisk); !read.ok) return read;
    change(onDisk);
    if (auto written = writePresets(listFolder, onDisk); !written.ok) return written;
    presets = std::move(onDisk);
    return {};
}

} // namespace

std::string pointsText(const PointFields& fields) {
    std::string text;
    for (const auto& [minutes, seconds, milliseconds] : fields)
        text += text::cleanField(minutes) + ":" + text::cleanField(seconds) + "." +
                text::cleanField(milliseconds) + ";";
    return text;
}

PointFields pointFields(std::string_view points) {
    PointFields result;
    for (auto& [minutes, seconds, milliseconds] : result) {
        const auto end = points.find(';');
        if (end == std::string_view::npos) break;
        // The positions count from the group's first character, blank or not; a time of 100
        // minutes or more has more minute digits before its ":", and the rest moves along.
        const auto group = points.substr(0, end);
        const auto colon = group.find(':');
        const std::size_t more = colon != std::string_view::npos && colon > 2 ? colon - 2 : 0;
        minutes = groupPart(group, 1, 2 + more);
        seconds = groupPart(group, 4 + more, 5 + more);
        milliseconds = groupPart(group, 7 + more, 9 + more);
        points.remove_prefix(end + 1);
    }
    return result;
}

std::optional<PositionPreset> presetFromLine(std::string_view line) {
    if (std::ranges::count(line, ';') < kLineSeparators) return std::nullopt;
    const auto preset =
        normalised({text::field(line, 0), text::field(line, 1), afterSeparators(line, 2)});
    if (preset.filePath.empty()) return std::nullopt;
    return preset;
}

std::string lineOf(const PositionPreset& preset) {
    const auto safe = normalised(preset);
    return safe.filePath + ";" + safe.name + ";" + safe.points + "\r\n";
}

std::vector<PositionPreset> presetsFromLines(const std::vector<std::string>& lines) {
    std::vector<PositionPreset> presets;
    for (const auto& line : lines)
        if (auto preset = presetFromLine(line)) presets.push_back(std::move(*preset));
    return presets;
}

std::string presetsFileText(const std::vector<PositionPreset>& presets) {
    std::string content;
    for (const auto& preset : presets)
        content += lineOf(preset);
    return content;
}

fs::path presetFilePath(const fs::path& listFolder) {
    return listFolder / kPresetFileName;
}

FileResult readPresets(const fs::path& listFolder, std::vector<PositionPreset>& presets) {
    presets.clear();
    std::error_code ignored;
    const fs::path path = presetFilePath(listFolder);
    if (!fs::exists(path, ignored)) return {};
    std::vector<std::string> lines;
    if (!text::readLines(path.string(), lines)) return failure(std::strerror(EIO));
    presets = presetsFromLines(lines);
    return {};
}

std::vector<PositionPreset> presetsFor(const std::vector<PositionPreset>& presets,
                                       std::string_view filePath) {
    // Stored paths went through cleanField, so the deck's path is compared the same way.
    const std::string key = text::cleanField(filePath);
    std::vector<PositionPreset> rows;
    std::ranges::copy_if(presets, std::back_inserter(rows),
                         [&](const auto& preset) { return preset.filePath == key; });
    return rows;
}

std::string proposedName(const std::vector<PositionPreset>& presets, std::string_view filePath) {
    return kNewNamePrefix + std::to_string(presetsFor(presets, filePath).size() + 1);
}

FileResult savePreset(const fs::path& listFolder, std::vector<PositionPreset>& presets,
                      std::string_view filePath, std::string_view typedName,
                      const PointFields& fields) {
    PositionPreset preset{text::cleanField(filePath), text::cleanField(typedName),
                          pointsText(fields)};
    if (preset.filePath.empty()) return failure("no track is loaded");
    // A row without a name could not be told from its neighbours in the box.
    if (preset.name.empty()) preset.name = proposedName(presets, filePath);
    return rewrite(listFolder, presets,
                   [&](std::vector<PositionPreset>& all) { all.push_back(preset); });
}

LoadBox loadBox(const std::vector<PositionPreset>& presets, std::string_view filePath) {
    LoadBox box{presetsFor(presets, filePath), {}};
    if (box.rows.empty()) box.notice = kNoPresetPrefix + std::string(filePath);
    return box;
}

std::string deleteQuestion(std::string_view name) {
    return "Do you want to delete this preset " + std::string(name) + " ?";
}

FileResult deletePreset(const fs::path& listFolder, std::vector<PositionPreset>& presets,
                        const PositionPreset& row) {
    return rewrite(listFolder, presets,
                   [&](std::vector<PositionPreset>& all) { std::erase(all, normalised(row)); });
}

} // namespace corvala::points
