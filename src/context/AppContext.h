#pragma once
// The application-wide state that every subsystem may use: the engine and the clock, the
// heartbeat, how the program talks to the user, the settings, the session log, the data
// folders, the devices, the start-up flags and the status texts. It holds no subsystem's
// state: each subsystem's context adds its own on top of this one (DeckContext,
// MixerContext, ...), so an operation's parameter says which subsystems it may touch.

#include "context/AudioSetup.h"
#include "context/Clock.h"
#include "context/Heartbeat.h"
#include "context/SessionLog.h"
#include "context/Settings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvala::audio {
class AudioEngine;
}

namespace corvala::context {

enum class FadeDirection { FadeIn, FadeOut };

// How the program's logic talks to the person in front of it. The main window fills these
// with message boxes and repaints; tests record what was said.
struct UserInterface {
    std::function<void(const std::string&)> warn;
    std::function<void(const std::string&)> inform;
    std::function<bool(const std::string&)> ask;
    std::function<void()> refresh; // state changed: repaint what shows it
    // The platform's file window on `folder`, titled `title`, showing the files `filter` lets
    // through; the user may delete or copy files there, and what is chosen is not used.
    std::function<void(const std::string& folder, const std::string& title,
                       const std::string& filter)>
        browseFiles;
};

// The program's version, as the build names it: the caption, the about panel and --version
// all say this one.
const char* buildVersion();

struct AppContext {
    AppContext(audio::AudioEngine& engine, Clock& clock);
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;
    virtual ~AppContext();

    audio::AudioEngine& engine;
    Clock& clock;
    Heartbeat heartbeat;
    UserInterface ui;

    std::string exeFolder; // with a trailing separator
    std::string dataRoot;  // no trailing separator
    bool is64Bit = true;
    bool layoutSettled = false;
    bool startupComplete = false;

    Settings settings;
    AudioSetup audioSetup;
    SessionLog log;

    FadeDirection fadeDirection = FadeDirection::FadeIn;
    bool fadeEffectOn = false; // " Fader FX ": the window pulses between clear and opaque
    int afterFade = 0;
    int outputDevice = 1;
    int monitorDevice = 0; // 0: no monitor chosen
    int inputIndex = 0;    // the recording input the microphone uses
    // Late buffers of the output device (the card ran dry) so far, and when the last was seen:
    // the device row lights for a while after one.
    std::uint64_t lateBuffers = 0;
    std::int64_t lateSeenMs = -1;
    // What the late-buffers file last said (monitor 0: none); nothing before its first write.
    struct PublishedLateBuffers {
        int output = 0;
        std::uint64_t outputCount = 0;
        int monitor = 0;
        std::uint64_t monitorCount = 0;
        bool operator==(const PublishedLateBuffers&) const = default;
    };
    std::optional<PublishedLateBuffers> lateBuffersPublished;

    // The title strip's text until a deck says otherwise.
    std::string statusLine = "No song loaded...";
    std::string statusLine2, windowCaption, infoBar, loadText;

    std::string dataPath(const std::string& relative) const { return dataRoot + "/" + relative; }
    void noteLateBuffers();
    void publishLateBuffers();
    // A message too long for its box shows its first lines and goes whole to the session log.
    void warn(const std::string& text);
    void inform(const std::string& text);
    // Adds `text` to the session log, a "Note" row for each of its lines, at the time now.
    void note(const std::string& text);
    void refresh() const;
    // The status line and the window caption that follows it.
    void setStatus(const std::string& status);
};

} // namespace corvala::context
