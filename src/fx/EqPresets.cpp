/*
 * Reads, writes and edits the preset list both decks share. presetFromLine parses each line and
 * eqPresetsFromLines gathers them, while lineOf and eqPresetsFileText turn the list back into file
 * text, and writeEqPresets writes every change whole. readEqPresets starts from the built-in list
 * and replaces it only after the file's lines are read. addPreset and deletePreset edit the
 * caller's vector before rewriting the file, so after a failed write the vector and the file
 * differ. Paths that succeed return {}, and failures carry false and a message.
 */
#include "fx/EqPresets.h"

#include "fx/Equaliser.h"
#include "text/ListFile.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

namespace corvala::fx {

namespace fs = std::filesystem;
using library::FileResult;

namespace {

FileResult failure(std::string error) {
    return {false, std::move(error)};
}

// A line as a preset: the trimmed name before the first ";", 15 positions after it.
std::optional<EqPreset> presetFromLine(std::string_view line, std::string& problem) {
    const std::string trimmedLine = text::trimmed(line);
    const auto semicolon = trimmedLine.find(';');
    if (semicolon == std::string::npos) {
        problem = "it has no \";\" after a name";
        return std::nullopt;
    }
    EqPreset preset{text::cleanField(trimmedLine.substr(0, semicolon)),
                    trimmedLine.substr(semicolon + 1)};
    // Positions are checked before the name, so a line wrong in both reports the positions.
    const auto positions = positionsFrom(preset.values);
    if (!positions) {
        problem = "it does not hold 15 band positions from 0 to 30";
        return std::nullopt;
    }
    if (preset.name.empty()) {
        problem = "it has no name";
        return std::nullopt;
    }
    // Storing the normalised text means spaces inside fields or a sixteenth field are dropped: "
    // 15 ;14;...;15;99" is kept as fifteen bare numbers, each followed by ";".
    preset.values = positionsText(*positions);
    return preset;
}

std::string lineOf(std::string_view name, std::string_view values) {
    // Values go out exactly as passed; eqPresetsFileText trims them first.
    return text::cleanField(name) + ";" + std::string(values) + "\r\n";
}

} // namespace

std::vector<EqPreset> builtInPresets() {
    return {{"Flat", "15;15;15;15;15;15;15;15;15;15;15;15;15;15;15;"},
            {"Loudness", "14;14;10;10;14;14;15;15;15;15;15;13;11;10;11;"},
            {"Bass Boost", "12;11;10;11;12;15;15;15;15;15;15;15;15;15;15;"},
            {"Treble Boost", "15;15;15;15;15;15;15;15;15;15;15;13;11;12;13;"},
            {"Medium Boost", "15;15;15;15;13;11;12;11;14;14;13;15;15;15;15;"}};
}

EqPresetsRead eqPresetsFromLines(const std::vector<std::string>& lines) {
    EqPresetsRead read;
    bool titleSeen = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (text::trimmed(lines[i]).empty()) continue;
        std::string problem;
        auto preset = presetFromLine(lines[i], problem);
        const bool title = !titleSeen;
        titleSeen = true;
        if (preset)
            read.presets.push_back(std::move(*preset));
        else if (!title)
            read.problems.push_back("Line " + std::to_string(i + 1) + " of " + kEqPresetFileName +
                                    " was skipped: " + problem + ".");
    }
    return read;
}

std::string eqPresetsFileText(const std::vector<EqPreset>& presets) {
    std::string content = lineOf(kEqTitleName, kEqTitleValues);
    for (const auto& preset : presets)
        content += lineOf(preset.name, text::trimmed(preset.values));
    return content;
}

fs::path eqPresetFilePath(const fs::path& listFolder) {
    return listFolder / kEqPresetFileName;
}

FileResult readEqPresets(const fs::path& listFolder, std::vector<EqPreset>& presets,
                         std::vector<std::string>& problems) {
    // Built-in presets come first, so a missing or unreadable file leaves them. Once lines are
    // read, the file's presets replace them entirely, even when no line was good.
    presets = builtInPresets();
    std::error_code ignored;
    const fs::path path = eqPresetFilePath(listFolder);
    // A missing file is not an error, and an error from the exists check itself is ignored.
    if (!fs::exists(path, ignored)) return {};
    std::vector<std::string> lines;
    // readLines reports only success or failure, so the message is always the system's text for
    // EIO.
    if (!text::readLines(path.string(), lines)) return failure(std::strerror(EIO));
    EqPresetsRead read = eqPresetsFromLines(lines);
    presets = std::move(read.presets);
    // Messages are appended, keeping any the caller already holds.
    problems.insert(problems.end(), read.problems.begin(), read.problems.end());
    return {};
}

FileResult writeEqPresets(const fs::path& listFolder, const std::vector<EqPreset>& presets) {
    std::error_code error;
    // An existing folder sets no error; only a real failure to create it stops the write.
    fs::create_directories(listFolder, error);
    if (error) return failure(error.message());
    std::string message;
    if (!text::writeFileAtomically(eqPresetFilePath(listFolder).string(),
                                   eqPresetsFileText(presets), &message))
        return failure(message);
    return {};
}

std::string proposedEqName(const std::vector<EqPreset>& presets) {
    // The count is taken before the new preset is added: with the five built-in presets the box
    // proposes "Preset 5".
    return kNewEqPrefix + std::to_string(presets.size());
}

FileResult addPreset(const fs::path& listFolder, std::vector<EqPreset>& presets, const DeckFx& fx,
                     std::string_view typedName) {
    std::string name = text::cleanField(typedName);
    // A row without a name could not be told from its neighbours, nor read back.
    if (name.empty()) name = proposedEqName(presets);
    // The deck's stored positions are saved whether or not its equaliser is switched on.
    presets.push_back({name, positionsText(fx.bandPosition)});
    return writeEqPresets(listFolder, presets);
}

std::string deleteEqQuestion(std::string_view name) {
    return "Do you want to delete this preset " + std::string(name) + " ?";
}

FileResult deletePreset(const fs::path& listFolder, std::vector<EqPreset>& presets,
                        std::size_t index) {
    // An index past the end changes neither the list nor the file.
    if (index >= presets.size()) return failure("no preset is selected");
    // The preset is erased before the write, so it stays gone from the list when writing fails.
    presets.erase(presets.begin() + std::ptrdiff_t(index));
    return writeEqPresets(listFolder, presets);
}

} // namespace corvala::fx
