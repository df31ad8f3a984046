#include "app/WindowLoss.h"

#include <QWidget>

#include <xcb/xcb.h>

namespace corvala::app {

WindowLoss::WindowLoss(const QWidget& window, std::function<void()> lost)
    : window_(window), lost_(std::move(lost)) {}

bool WindowLoss::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // internalWinId() is 0 while there is no native window: asking winId() would make one.
    const WId own = window_.internalWinId();
    if (own != 0 && destroyed->window == own && lost_) lost_();
    return false; // Qt still sees the event
}

} // namespace corvala::app
