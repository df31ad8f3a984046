#pragma once
// Recording the mix: the record label's press starts or stops it, the record timer shows the
// elapsed time and watches the disk, and shut-down finishes a recording still running.
//
// The engine writes the file on its "record" thread; these operations run on the user-interface
// thread and only start, poll and stop it.

#include "context/AppContext.h"
#include "library/LibraryState.h"
#include "record/RecordState.h"

namespace corvala::record {

inline constexpr const char* kCannotInitialize = "Cannot initialize recording system";
inline constexpr const char* kCannotRecord = "Error : cant record";

// The parts of the program a recording touches.
struct RecordDesk {
    context::AppContext& app;
    library::LibraryState& library;
    RecordState& record;
};

// The record label's press: stops a running recording, else starts one.
void toggleRecording(RecordDesk desk);
void startRecording(RecordDesk desk);
// Completes the file, adds it to the Record list and says where it was saved.
void stopRecording(RecordDesk desk);
// The record timer's tick: the elapsed time, or a stop with its reason when the disk failed.
void tickRecording(RecordDesk desk);
// At shut-down: the file is completed and listed without a message box.
void finishRecordingAtShutDown(RecordDesk desk);

// What the user is told when a recording had to stop because its file could not be written.
std::string diskFailureText(const std::string& recordFileName);
// What the user is told when the Record list could not be saved after a recording (`whole`:
// the disk took all of it): where the file is, and that it joins the list at the next start.
std::string notListedText(const std::string& recordFileName, bool whole, const std::string& error);

} // namespace corvala::record
