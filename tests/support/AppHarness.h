#pragma once
// The program's logic without a window: a manual-clock engine, a virtual clock that renders it,
// and the application context, with what the program would have said to the user recorded.
// Header-only: only tests that link the program include it; it needs no widgets.

#include "audio/AudioEngine.h"
#include "program/Program.h"
#include "support/Fixtures.h"

#include <string>
#include <vector>

namespace corvala::testing {

struct AppHarness {
    // `options`: the manual clock, with as many pretended sound cards as a test needs.
    explicit AppHarness(audio::EngineOptions options = {.manualClock = true}) : engine(options) {
        engine.init(audio::kDefaultDevice);
        context.outputDevice = engine.currentDevice();
        context.layoutSettled = context.startupComplete = true;
        context.dataRoot = dir.path().string();
        // Waveform scans run on threads of their own, in wall time, and their end sets the
        // trim: a test that wants them turns them on and waits for them.
        context.waveSwitches.showWave = false;
        context.ui.warn = [this](const std::string& text) { messages.push_back(text); };
        context.ui.inform = [this](const std::string& text) { messages.push_back(text); };
        context.ui.ask = [this](const std::string& text) {
            messages.push_back(text);
            return answer;
        };
    }

    // From now on, each window caption the program repaints with, once while it stays the same.
    void recordCaptions() {
        context.ui.refresh = [this] {
            if (captions.empty() || captions.back() != context.windowCaption)
                captions.push_back(context.windowCaption);
        };
    }

    TempDir dir;
    audio::AudioEngine engine;
    context::VirtualClock clock{&engine};
    program::Program context{engine, clock};
    std::vector<std::string> messages;
    std::vector<std::string> captions; // see recordCaptions
    bool answer = true;
};

// A cue-list entry with only what loading needs: the file, its title and a playable duration.
inline cue::CueEntry cueEntry(const std::string& path, const std::string& title,
                              const std::string& duration) {
    cue::CueEntry entry;
    entry.path = path;
    entry.title = title;
    entry.duration = duration;
    return entry;
}

} // namespace corvala::testing
