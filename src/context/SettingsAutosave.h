#pragma once
// The settings file kept in step with the program while it runs, so that a crash costs at most
// the last second of changes and not everything since the start. The values come from many
// places (grids, knobs, views), so they are gathered and compared on a timer rather than
// reported by each change: a second after a change the file holds it, and a value dragged
// continuously is written at most once a second.

#include "context/Clock.h"
#include "context/Settings.h"

#include <functional>
#include <memory>
#include <string>

namespace corvala::context {

class SettingsAutosave {
  public:
    static constexpr int kCheckMs = 1000;

    // `gather` returns the current values. Nothing runs until start().
    SettingsAutosave(Clock& clock, std::string path, std::function<Settings()> gather);

    // `onDisk`: what the file holds now (as read at start-up), so that an unchanged start
    // writes nothing.
    void start(const Settings& onDisk);
    void stop();
    // Gathers the values and writes them when they differ from the last written; true when the
    // file was written.
    bool check();

  private:
    std::string path_;
    std::function<Settings()> gather_;
    std::string written_; // the line the file holds
    std::unique_ptr<Timer> timer_;
};

} // namespace corvala::context
