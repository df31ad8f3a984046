/*
 * Keeps a deck's latest WaveScan, stopping the old scan before a new one is built, so one scan
 * runs at a time.
 */
#include "wave/WaveScanner.h"

namespace corvala::wave {

std::shared_ptr<const WaveScan> WaveScanner::startWaveScan(ScanRequest request) {
    stop();
    current_ = std::make_shared<WaveScan>(engine_, jobs_, std::move(request));
    return current_;
}

void WaveScanner::stop() {
    if (current_) current_->stop();
}

} // namespace corvala::wave
