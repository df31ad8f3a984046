#pragma once
// The equaliser presets both decks share, kept in "equaliz.edj" in the list folder: the title
// line "Equalizer parameters;Parameters", then one line per preset, its name, ";" and its 15
// band positions each followed by ";", lines ended by CR LF.
//
// Reading keeps every good line: a line that is not a name and 15 positions 0..30 is skipped
// and said so, and costs nothing else. Names are made safe for a field as the list files do,
// so a ";" or a line break in a typed name cannot split a line. Every write replaces the file
// whole (text::writeFileAtomically). User-interface thread only.

#include "fx/FxState.h"
#include "library/LibraryModel.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::fx {

inline constexpr const char* kEqPresetFileName = "equaliz.edj";

// The texts of the preset box and the add box.
inline constexpr const char* kEqTitleName = "Equalizer parameters";
inline constexpr const char* kEqTitleValues = "Parameters";
inline constexpr const char* kNewEqualisationLabel = "Name of new equalization";
inline constexpr const char* kNewEqPrefix = "Preset ";
inline constexpr const char* kLoadButton = "load";
inline constexpr const char* kSaveButton = "save";
inline constexpr const char* kAddButton = "Add";
inline constexpr const char* kCancelButton = "Cancel";
inline constexpr const char* kDeleteButton = "Delete";
inline constexpr const char* kOkButton = "OK";

// The list when there is no preset file.
std::vector<EqPreset> builtInPresets();

struct EqPresetsRead {
    std::vector<EqPreset> presets;
    std::vector<std::string> problems; // one message per skipped line
};
// The file's text, without the disk. The first line is the title unless it is a preset.
EqPresetsRead eqPresetsFromLines(const std::vector<std::string>& lines);
std::string eqPresetsFileText(const std::vector<EqPreset>& presets);

std::filesystem::path eqPresetFilePath(const std::filesystem::path& listFolder);

// Start-up: the file's presets, or the built-in ones when there is no file. `problems` gets a
// message per skipped line; an unreadable file is an error and leaves the built-in presets.
library::FileResult readEqPresets(const std::filesystem::path& listFolder,
                                  std::vector<EqPreset>& presets,
                                  std::vector<std::string>& problems);
// Creates the list folder when needed and rewrites the file from `presets`.
library::FileResult writeEqPresets(const std::filesystem::path& listFolder,
                                   const std::vector<EqPreset>& presets);

// The name the add box opens with: "Preset " and the number of presets.
std::string proposedEqName(const std::vector<EqPreset>& presets);
// "Add": the deck's positions under the typed name (made safe and trimmed; a blank one takes
// the proposed name), last in the list, then the file is written. The preset stays in the list
// when the write fails; the result says why.
library::FileResult addPreset(const std::filesystem::path& listFolder,
                              std::vector<EqPreset>& presets, const DeckFx& fx,
                              std::string_view typedName);
// The question before "Delete" removes preset `index` (0 = the first preset) and writes the file.
std::string deleteEqQuestion(std::string_view name);
library::FileResult deletePreset(const std::filesystem::path& listFolder,
                                 std::vector<EqPreset>& presets, std::size_t index);

} // namespace corvala::fx
