#include "context/AppContext.h"

#include "audio/AudioEngine.h"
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
    if (late <= lateBuffers) {
        lateBuffers = late; // a new device counts from 0
        return;
    }
    lateBuffers = late;
    lateSeenMs = clock.nowMs();
    const QString time = QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);
    log.logLateBuffers(late, time.toStdString());
}

void AppContext::warn(const std::string& text) const {
    if (ui.warn) ui.warn(text);
}

void AppContext::inform(const std::string& text) const {
    if (ui.inform) ui.inform(text);
}

void AppContext::refresh() const {
    if (ui.refresh) ui.refresh();
}

void AppContext::setStatus(const std::string& status) {
    statusLine = status;
    windowCaption = status + (is64Bit ? "          Corvala v6   64 bits      by Halvorn"
                                      : "          Corvala v6         by Halvorn");
}

} // namespace corvala::context
