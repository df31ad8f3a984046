#pragma once
// Position presets: a deck's four time points (play position, mix-out, loop begin, loop end)
// kept under a name for one audio file, so that they come back whenever that file is loaded on
// either deck. Every preset of every file lives in "positions.pdj" in the list folder, one line
// per preset: path;name;mm:ss.mmm;mm:ss.mmm;mm:ss.mmm;mm:ss.mmm; with no header.
//
// A preset's path and name are only ever compared and shown: the file's place is fixed, so no
// text read from it can lead a write anywhere else. `listFolder` is DataRoot + "/list".

#include "library/LibraryModel.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::points {

inline constexpr const char* kPresetFileName = "positions.pdj";

// The texts of the preset boxes.
inline constexpr const char* kPresetTitleRow = "Positions name";
inline constexpr const char* kNewNameLabel = "Name of new position :";
inline constexpr const char* kNewNamePrefix = "Position ";
inline constexpr const char* kAddButton = "Add";
inline constexpr const char* kCancelButton = "Cancel";
inline constexpr const char* kDeleteButton = "Delete";
inline constexpr const char* kOkButton = "OK";
inline constexpr const char* kNoPresetPrefix = "No preset saved for ";

struct PositionPreset {
    std::string filePath; // the audio file, as the deck holds it (made safe for a field)
    std::string name;
    std::string points; // four groups "mm:ss.mmm;" in the order of PointFields
    bool operator==(const PositionPreset&) const = default;
};

// The texts of one point's time edits as typed: minutes, seconds, milliseconds.
using TimeFields = std::array<std::string, 3>;
// A deck's four points in the order a preset holds and applies them.
enum PointIndex { kPlayPoint, kMixOutPoint, kLoopBeginPoint, kLoopEndPoint };
using PointFields = std::array<TimeFields, 4>;

// The points text of a preset: minutes + ":" + seconds + "." + milliseconds + ";" per point.
std::string pointsText(const PointFields& fields);
// The time edits a points text gives back: in each group the minutes are characters 1-2, the
// seconds 4-5 and the milliseconds 7-9, each trimmed; with its ":" further on (three or more
// minute digits) the minutes run up to it and the rest moves along. A group of another shape gives
// whatever stands there; applying a point ignores fields that are not whole numbers.
PointFields pointFields(std::string_view points);

// One line of the file; nothing when the line is blank or malformed (no path, or fewer than
// two fields and four point groups closed by ";"). Values come back as a write makes them.
std::optional<PositionPreset> presetFromLine(std::string_view line);
std::string lineOf(const PositionPreset& preset);

// The file's text, without the disk: malformed lines are skipped, the others kept in order.
std::vector<PositionPreset> presetsFromLines(const std::vector<std::string>& lines);
std::string presetsFileText(const std::vector<PositionPreset>& presets);

std::filesystem::path presetFilePath(const std::filesystem::path& listFolder);

// Reads the file into `presets`. A missing folder or file gives no presets and no error; an
// unreadable file gives an error and no presets.
library::FileResult readPresets(const std::filesystem::path& listFolder,
                                std::vector<PositionPreset>& presets);

// The presets of one audio file, in file order: the rows of a deck's preset box below its title.
std::vector<PositionPreset> presetsFor(const std::vector<PositionPreset>& presets,
                                       std::string_view filePath);

// The name the save box proposes: "Position " and the count of the box's rows, title included.
std::string proposedName(const std::vector<PositionPreset>& presets, std::string_view filePath);

// Saves the deck's points for `filePath` under `typedName` (trimmed; a blank name takes the
// proposed one). A name already used for the file is kept twice. The file is read again and
// rewritten whole with the new preset last, so presets another run added survive and a bad
// line is dropped; on failure neither the file nor `presets` change.
library::FileResult savePreset(const std::filesystem::path& listFolder,
                               std::vector<PositionPreset>& presets, std::string_view filePath,
                               std::string_view typedName, const PointFields& fields);

// What opening the load box gives: the rows, or when there are none the notice to show instead.
struct LoadBox {
    std::vector<PositionPreset> rows;
    std::string notice; // "No preset saved for " + path when `rows` is empty
};
LoadBox loadBox(const std::vector<PositionPreset>& presets, std::string_view filePath);

// The question before a delete, and the delete itself: every preset equal to `row` goes, from
// the file (rewritten the same way as a save) and from `presets`.
std::string deleteQuestion(std::string_view name);
library::FileResult deletePreset(const std::filesystem::path& listFolder,
                                 std::vector<PositionPreset>& presets, const PositionPreset& row);

} // namespace corvala::points
