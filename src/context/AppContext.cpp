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
    std::vector<std::pair<const char*, int>> devices = {{"output", outputDevice}};
    if (monitorDevice != 0) devices.emplace_back("monitor", monitorDevice);
    std::vector<PublishedLateBuffers> now;
    for (const auto& [role, device] : devices)
        now.push_back({device, engine.underruns(device)});
    if (now == lateBuffersPublished) return;
    std::vector<DeviceLateBuffers> rows;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const auto info = engine.deviceInfo(now[i].device);
        rows.push_back({devices[i].first, info ? info->name : "?", now[i].count});
    }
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
