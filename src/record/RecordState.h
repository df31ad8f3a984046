#pragma once
// The mix recording as the program keeps it: the switch, the engine's recording, the file and
// the elapsed time the record label shows.

#include "audio/EngineTypes.h"
#include "context/Clock.h"

#include <cstdint>
#include <memory>
#include <string>

namespace corvala::record {

inline constexpr const char* kStartLabel = "start recording";
inline constexpr const char* kStartAgainLabel = "Start recording";
inline constexpr int kRecordTickMs = 100;

struct RecordState {
    bool recording = false;
    audio::Handle recordChannel = 0;
    std::string recordFileName; // the current or last recording
    std::int64_t recordStartMs = 0;
    std::string label = kStartLabel;
    std::unique_ptr<context::Timer> timer; // the record timer: the label and the disk's health
};

} // namespace corvala::record
