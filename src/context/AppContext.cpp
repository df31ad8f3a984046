#include "context/AppContext.h"

#include "audio/AudioEngine.h"
#include "text/TimeText.h"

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
