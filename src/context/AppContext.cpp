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
        return false;
    });
    heartbeat.setAfterBeat([this] { refresh(); });
}

AppContext::~AppContext() = default;

void AppContext::warn(const std::string& text) const {
    if (ui.warn) ui.warn(text);
}

void AppContext::inform(const std::string& text) const {
    if (ui.inform) ui.inform(text);
}

void AppContext::note(const std::string& text) {
    const std::string time =
        QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat).toStdString();
    std::size_t start = 0;
    for (std::size_t end = text.find('\n');; end = text.find('\n', start)) {
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        log.writeNote(line, time);
        if (end == std::string::npos) break;
        start = end + 1;
    }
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
