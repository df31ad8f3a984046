/*
 * Runs the setup panel's switches through switchOutsideMix, which refuses while a crossfade runs
 * and otherwise stops the heartbeat, applies the change and re-enables its watchdog. The
 * mix-at-music-end switch also lives in a second settings file, read by restoreMoreSettings at
 * start-up and rewritten on each toggle.
 */
#include "program/SetupSwitches.h"

#include "automix/SlideTime.h"
#include "context/MoreSettings.h"
#include "program/Program.h"

namespace corvala::program {

namespace {

// The frame every switch of the panel runs in.
template <typename Change> bool switchOutsideMix(Program& program, Change change) {
    // Refused: the change lambda never runs and the caller learns nothing changed.
    if (program.automix.mixInProgress) return false;
    program.heartbeat.stop();
    change();
    program.heartbeat.enableWatchdog();
    return true;
}

// Relative to the data folder.
constexpr const char* kMoreSettingsFile = "list/corvala-more.ini";

context::MoreSettings moreSettings(const Program& program) {
    return {.mixAtMusicEnd = program.automix.mixAtMusicEnd};
}

} // namespace

bool toggleGridColours(Program& program) {
    return switchOutsideMix(program, [&] {
        context::Settings& settings = program.settings;
        // The new value is written as 0 or 1 from what gridColoursOn reads now.
        settings.gridColours = context::gridColoursOn(settings) ? 0 : 1;
    });
}

bool toggleCurrentLine(Program& program) {
    return switchOutsideMix(program, [&] {
        program.waveSwitches.showLineWave = !program.waveSwitches.showLineWave;
        // Bumping each revision makes both strips redraw with or without the line.
        for (wave::DeckWave& wave : program.waves)
            ++wave.revision;
    });
}

bool toggleMonitorSync(Program& program) {
    return switchOutsideMix(program,
                            [&] { program.settings.monitorSync = monitorSyncOn(program) ? 0 : 1; });
}

bool toggleMixAtMusicEnd(Program& program) {
    return switchOutsideMix(program, [&] {
        automix::setMixAtMusicEnd(program, !program.automix.mixAtMusicEnd);
        // Written after the change, so the file holds the new value.
        context::writeMoreSettings(program.dataPath(kMoreSettingsFile), moreSettings(program));
    });
}

void restoreMoreSettings(Program& program) {
    const auto settings = context::readMoreSettings(program.dataPath(kMoreSettingsFile));
    program.automix.mixAtMusicEnd = settings.mixAtMusicEnd;
}

bool monitorSyncOn(const Program& program) {
    // Any nonzero stored value counts as on.
    return program.settings.monitorSync != 0;
}

// Not routed through switchOutsideMix, so the hints answer is taken even while a crossfade runs.
void setHints(Program& program, bool shown) {
    program.heartbeat.stop();
    program.settings.hintsOn = shown ? 1 : 0;
    program.heartbeat.enableWatchdog();
}

bool hintsShown(const Program& program) {
    return program.settings.hintsOn != 0;
}

} // namespace corvala::program
