/*
 * Helpers that run the built render program and inspect what it writes. runRender hands a command
 * line to the shell through popen and returns the exit status together with stdout and stderr in
 * one string. writeCueFile and writeToneList write a cue list file built with text::joinLine and
 * cue::cueLine, whose entries point at sine tones made by the harness. wavInfo opens an output
 * file with libsndfile so a test can check its frames, rate and channels.
 */
#pragma once
// Running the built corvala-render on cue lists the tests write, and reading what it wrote.

#include "cue/CueModel.h"
#include "support/AppHarness.h"
#include "text/ListFile.h"
#include "text/TimeText.h"

#include <sndfile.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace corvala::testing {

// status holds what pclose returns, the raw wait status, and stays -1 when popen fails.
struct RenderRun {
    int status;
    std::string output; // stdout and stderr together
};

// `prelude` runs in the same shell first (a limit for the render, say).
inline RenderRun runRender(const std::string& arguments, const std::string& prelude = {}) {
    // prelude is pasted in front with no separator, so it must end with its own one, as in "ulimit
    // -f 10; ". "2>&1" sends stderr into the same pipe.
    const std::string command =
        prelude + std::string(CORVALA_RENDER_PATH) + " " + arguments + " 2>&1";
    RenderRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    // fgets reads at most 511 characters per call, so a longer line arrives in pieces that are
    // appended in order.
    while (fgets(buffer.data(), int(buffer.size()), pipe))
        run.output += buffer.data();
    run.status = pclose(pipe);
    return run;
}

// Single quotes keep the shell from splitting a path at spaces or expanding characters in it.
inline std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

inline cue::CueEntry song(const std::string& path, const std::string& title,
                          const std::string& duration = "00:20.000") {
    return cueEntry(path, title, duration);
}

inline std::string writeCueFile(const TempDir& dir, const std::vector<cue::CueEntry>& entries,
                                const std::string& name = "evening.cdj") {
    // The header line has ten fields, and its third field says "4 Cue Songs." whatever number of
    // entries follows.
    std::string content = text::joinLine({"Path of titles", "From List", "4 Cue Songs.", "Duration",
                                          "Artist", "Year", "Genre", "Comment", "BPM", "Album"});
    for (const auto& entry : entries)
        content += cue::cueLine(entry);
    const std::string path = dir.file(name);
    // Binary mode writes the line endings from joinLine and cueLine byte for byte.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// A cue list of stereo tones at 500, 1000, 1500 Hz …, one of each length in `seconds`.
inline std::string writeToneList(const TempDir& dir, const std::vector<int>& seconds) {
    std::vector<cue::CueEntry> entries;
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        const std::string name = "tone" + std::to_string(i + 1) + ".wav";
        // Tone i plays at 500 × (i + 1) Hz for seconds[i] × 44100 frames, so a list of {3, 5}
        // makes a 3 s tone at 500 Hz and a 5 s tone at 1000 Hz.
        const std::string path = writeSine(dir, name, FixtureFormat::Wav16, 44100, 2,
                                           std::int64_t(seconds[i]) * 44100, 500.0 * double(i + 1));
        entries.push_back(
            song(path, "Tone " + std::to_string(i + 1), text::formatTime(seconds[i])));
    }
    return writeCueFile(dir, entries);
}

struct WavInfo {
    bool opened = false;
    SF_INFO info{};
};

inline WavInfo wavInfo(const std::string& path) {
    WavInfo wav;
    // opened is set only when sf_open succeeds, and the file is closed again at once.
    if (SNDFILE* file = sf_open(path.c_str(), SFM_READ, &wav.info)) {
        wav.opened = true;
        sf_close(file);
    }
    return wav;
}

} // namespace corvala::testing
