#pragma once
// The setup panel's own switches: coloured grids, the play-position line in the waveforms,
// extra monitor synchronisation and the hints. Each is refused while a crossfade runs (the
// displays belong to it then); otherwise the heartbeat rests during the change and its
// watchdog brings it back. Every value lives in the settings, so shut-down keeps it.

namespace corvala::program {

struct Program;

// True when the switch changed.
bool toggleGridColours(Program& program);
bool toggleCurrentLine(Program& program);
bool toggleMonitorSync(Program& program);
// Mix at the end of the music: kept in the second settings file, written at once.
bool toggleMixAtMusicEnd(Program& program);
// The switches of the second settings file, read at start-up.
void restoreMoreSettings(Program& program);

bool monitorSyncOn(const Program& program);

// The answer to "Do you want to see the hints to help you ?".
void setHints(Program& program, bool shown);
// Hints are shown unless they were switched off.
bool hintsShown(const Program& program);

} // namespace corvala::program
