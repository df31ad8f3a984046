#include "context/SettingsAutosave.h"

namespace corvala::context {

SettingsAutosave::SettingsAutosave(Clock& clock, std::string path, std::function<Settings()> gather)
    : path_(std::move(path)), gather_(std::move(gather)),
      timer_(clock.makeTimer(kCheckMs, false, [this] { check(); })) {}

void SettingsAutosave::start(const Settings& onDisk) {
    written_ = settingsLine(onDisk);
    timer_->start();
}

void SettingsAutosave::stop() {
    timer_->stop();
}

bool SettingsAutosave::check() {
    const Settings current = gather_();
    std::string line = settingsLine(current);
    if (line == written_) return false;
    // A failed write is tried again at the next check, as the line still differs.
    if (!writeSettings(path_, current)) return false;
    written_ = std::move(line);
    return true;
}

} // namespace corvala::context
