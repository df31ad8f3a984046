/*
 * Starts, polls and stops the engine's mix recording, and turns its end into a Record list entry
 * and a message. startRecording readies the device, opens a file named after the local time and
 * starts the record timer. tickRecording updates the elapsed label and stops on an engine record
 * error. stopRecording and finishRecordingAtShutDown both go through closeRecording, which stops
 * the channel, resets the state and lists the file.
 */
#include "record/Recording.h"

#include "audio/AudioEngine.h"
#include "record/RecordList.h"
#include "record/RecordName.h"

#include <filesystem>

namespace corvala::record {

namespace {

// The recording device stays initialised between recordings: the microphone input shares it.
bool recordingSystemReady(audio::AudioEngine& engine) {
    // An "already initialised" error counts as ready, so a device that is still initialised does
    // not fail a new recording.
    return engine.recordInit(audio::kDefaultDevice) ||
           engine.lastError() == audio::EngineError::Already;
}

bool openRecordFile(RecordDesk desk) {
    context::AppContext& app = desk.app;
    RecordState& record = desk.record;
    app.windowCaption = "Recording...    " + app.infoBar;
    std::error_code ignored; // an unwritable folder shows as the file failing below
    std::filesystem::create_directories(app.dataPath("record"), ignored);
    // The name has one-second resolution and comes from the local time, under dataRoot/record.
    record.recordFileName = recordFilePath(app.dataRoot, localNow());
    record.recordChannel = app.engine.recordStartFile(record.recordFileName, 0);
    // A zero handle means the engine could not start writing the file.
    return record.recordChannel != 0;
}

// How a recording ended: whether the disk took all of it, and why the Record list, if it
// could not be saved, does not hold it yet.
struct Closed {
    // False when the engine reported a record error after the stop, meaning the disk did not take
    // all of the audio.
    bool whole = true;
    bool listed = true;
    std::string listError;
};

// Stops the engine's recording and lists the file.
Closed closeRecording(RecordDesk desk) {
    RecordState& record = desk.record;
    audio::AudioEngine& engine = desk.app.engine;
    engine.stopChannel(record.recordChannel);
    Closed closed;
    // The record error is read right after the stop, before the state is reset and the list is
    // saved.
    closed.whole = engine.recordError() == audio::EngineError::Ok;
    record.recordChannel = 0;
    record.recording = false;
    // The timer must exist here; closeRecording is only reached while recording, after
    // startRecording has started the timer.
    record.timer->stop();
    record.label = kStartAgainLabel;
    // The file is listed even when it was cut short. Its year is taken at the stop, not the start.
    closed.listed = addToRecordList(
        engine, desk.app.dataPath("list"), desk.library,
        {record.recordFileName, desk.app.infoBar, std::to_string(localNow().tm_year + 1900)},
        closed.listError);
    return closed;
}

} // namespace

void toggleRecording(RecordDesk desk) {
    if (desk.record.recording)
        stopRecording(desk);
    else
        startRecording(desk);
}

void startRecording(RecordDesk desk) {
    RecordState& record = desk.record;
    // A start while already recording is ignored.
    if (record.recording) return;
    if (!recordingSystemReady(desk.app.engine)) {
        desk.app.warn(kCannotInitialize);
        return;
    }
    // Without a file there is nothing to count: the label stays as it was.
    if (!openRecordFile(desk)) {
        desk.app.warn(kCannotRecord);
        return;
    }
    record.recording = true;
    // The start time is kept so each tick derives the label from the clock rather than counting
    // ticks.
    record.recordStartMs = desk.app.clock.nowMs();
    record.label = elapsedLabel(0);
    record.timer->start();
    desk.app.refresh();
}

void stopRecording(RecordDesk desk) {
    if (!desk.record.recording) return;
    desk.app.windowCaption = "Stop Recording...    " + desk.app.infoBar;
    const Closed closed = closeRecording(desk);
    const std::string& name = desk.record.recordFileName;
    // There are three outcomes: the list was not saved, the file is whole and listed, or the file
    // was cut short but listed.
    if (!closed.listed)
        desk.app.warn(notListedText(name, closed.whole, closed.listError));
    else if (closed.whole)
        desk.app.inform("Record saved as:\r\n" + name +
                        "\r\n\r\nand added in Record library...\r\n\r\nYou can use [Record "
                        "manager] in [Setup] to delete or copy rec files.");
    else
        desk.app.warn(diskFailureText(name));
    desk.app.refresh();
}

void tickRecording(RecordDesk desk) {
    RecordState& record = desk.record;
    if (!record.recording) return;
    // On a disk error the timer stops the recording itself, and stopRecording then reports the
    // file as not whole.
    if (desk.app.engine.recordError() != audio::EngineError::Ok) {
        stopRecording(desk);
        return;
    }
    record.label = elapsedLabel(desk.app.clock.nowMs() - record.recordStartMs);
}

void finishRecordingAtShutDown(RecordDesk desk) {
    // The Closed result is dropped, so neither a disk error nor a list failure is reported here.
    if (desk.record.recording) closeRecording(desk);
}

namespace {
std::string cutShortText(const std::string& recordFileName) {
    return "The recording stopped: its file could not be written (the disk may be full).\r\n"
           "What was recorded until then is kept in:\r\n" +
           recordFileName;
}
} // namespace

std::string diskFailureText(const std::string& recordFileName) {
    return cutShortText(recordFileName) + "\r\n\r\nand added in Record library...";
}

std::string notListedText(const std::string& recordFileName, bool whole, const std::string& error) {
    // A whole recording says where it was saved, and a cut one reuses the disk-failure wording.
    const std::string kept =
        whole ? "Record saved as:\r\n" + recordFileName : cutShortText(recordFileName);
    return kept + "\r\n\r\nbut it could not be added in Record library: " + error +
           "\r\nIt will be added at the next start.";
}

} // namespace corvala::record
