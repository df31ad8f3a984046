#include "context/AppContext.h"

#include "audio/AudioEngine.h"
#include "context/LateBuffersFile.h"
#include "context/MessageFit.h"
#include "text/TimeText.h"

#include <QLocale>
#include <QTime>

namespace corvala::context {

AppContext::AppContext(audio::AudioEngine& engine, Clock& clock)
    : engine(engine), clock(clock), heartbeat(clock) {
    heartbeat.onBeat([this] {
        loadText = text::fixedDecimals(this->engine.cpu(), 2);
        noteLateBuffers();
        return false;
    });
    heartbeat.setAfterBeat([this] { refresh(); });
}

AppContext::~AppContext() = default;

// A late buffer is a gap on air: the device row lights and the session log keeps the count.
void AppContext::noteLateBuffers() {
    const std::uint64_t late = engine.underruns(outputDevice);
    publishLateBuffers();
    if (late <= lateBuffers) {
        lateBuffers = late; // a new device counts from 0
        return;
    }
    lateBuffers = late;
    lateSeenMs = clock.nowMs();
    const QString time = QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);
    log.logLateBuffers(late, time.toStdString());
}

// Keeps the counts of the output and the monitor where scripts read them; the file is written
// only when a count or a device changed.
void AppContext::publishLateBuffers() {
    if (dataRoot.empty()) return;
    const PublishedLateBuffers now{outputDevice, engine.underruns(outputDevice), monitorDevice,
                                   monitorDevice != 0 ? engine.underruns(monitorDevice) : 0};
    if (lateBuffersPublished == now) return; // the heartbeat's usual case: nothing to write
    auto row = [this](const char* role, int device, std::uint64_t count) {
        const auto info = engine.deviceInfo(device);
        return DeviceLateBuffers{role, info ? info->name : "?", count};
    };
    std::vector<DeviceLateBuffers> rows{row("output", now.output, now.outputCount)};
    if (now.monitor != 0) rows.push_back(row("monitor", now.monitor, now.monitorCount));
    if (writeLateBuffers(dataPath(kLateBuffersFile), rows)) lateBuffersPublished = now;
}

void AppContext::warn(const std::string& text) {
    const std::string shown = boxText(text);
    if (shown != text) note(text);
    if (ui.warn) ui.warn(shown);
}

void AppContext::inform(const std::string& text) {
    const std::string shown = boxText(text);
    if (shown != text) note(text);
    if (ui.inform) ui.inform(shown);
}

void AppContext::note(const std::string& text) {
    const std::string time =
        QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat).toStdString();
    for (const std::string& line : messageLines(text))
        log.writeNote(line, time);
}

void AppContext::refresh() const {
    if (ui.refresh) ui.refresh();
}

const char* buildVersion() {
    return CORVALA_VERSION;
}

void AppContext::setStatus(const std::string& status) {
    statusLine = status;
    windowCaption = status + "          Corvala v" + buildVersion() +
                    (is64Bit ? "   64 bits      by Halvorn" : "         by Halvorn");
}

} // namespace corvala::context
