#pragma once
// Notices when the window system destroys a window behind the program's back: another client
// destroys it, or a window manager kills it without closing the connection. Qt tells the
// widget nothing then, and the program would run on without a window. The X event is seen here
// before Qt passes over it.

#include <QAbstractNativeEventFilter>

#include <functional>

class QWidget;

namespace corvala::app {

class WindowLoss : public QAbstractNativeEventFilter {
  public:
    // Calls `lost` on the user-interface thread when `window`'s native window is destroyed.
    WindowLoss(const QWidget& window, std::function<void()> lost);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    const QWidget& window_;
    std::function<void()> lost_;
};

} // namespace corvala::app
