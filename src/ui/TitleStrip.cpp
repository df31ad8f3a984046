#include "ui/TitleStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace corvala::ui {

TitleStrip::TitleStrip(QWidget* parent)
    : QWidget(parent), status_(new QLabel(this)), load_(new QLabel(this)) {
    setObjectName("Paneltitle");
    setFixedHeight(34);
    // The strip paints all of itself: the window need not paint behind its labels, which
    // change on every heartbeat.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* brand = new QLabel("CORVALA", this);
    brand->setStyleSheet("color: #3e9bd6; font-weight: bold; letter-spacing: 3px;");
    status_->setObjectName("lstatus");
    status_->setStyleSheet("color: #d8dce3;");
    load_->setObjectName("lcpu");
    load_->setToolTip("% of Processor used by Corvala audio");
    load_->setText("99.99");
    load_->installEventFilter(this);
    load_->setStyleSheet("color: #6f7783;");
    // A fixed size keeps the new figure of every heartbeat from laying the strip out again.
    load_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    load_->setFixedSize(load_->fontMetrics().horizontalAdvance("CPU 100.00 %") + 4, 20);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 6, 0);
    layout->addWidget(brand);
    layout->addSpacing(18);
    layout->addWidget(status_, 1);
    layout->addWidget(load_);
    layout->addSpacing(12);
    auto* log = iconButton("ilog", "log");
    connect(log, &QToolButton::clicked, this, &TitleStrip::logRequested);
    layout->addWidget(log);
    faderFx_ = iconButton("lfaderfx", " Fader FX ");
    faderFx_->setToolTip("Fade Out <> Fade In visual effect");
    connect(faderFx_, &QToolButton::clicked, this, &TitleStrip::faderFxRequested);
    layout->addWidget(faderFx_);
    setup_ = iconButton("isetup", QString::fromUtf8("\u2699"));
    auto* hints = iconButton("ihelp", "?");
    auto* about = iconButton("iabout", "i");
    setup_->setToolTip("Setup");
    hints->setToolTip("Show the hints");
    connect(setup_, &QToolButton::clicked, this, &TitleStrip::setupRequested);
    connect(hints, &QToolButton::clicked, this, &TitleStrip::hintsRequested);
    auto* minimise = iconButton("iminimize", QString::fromUtf8("\u2013"));
    auto* maximise = iconButton("imaximize", QString::fromUtf8("\u25a1"));
    auto* compact = iconButton("imaxscreen", QString::fromUtf8("\u2922"));
    compact->setToolTip("Mimimize or maximize Corvala");
    connect(compact, &QToolButton::clicked, this, &TitleStrip::compactRequested);
    auto* close = iconButton("iclose", QString::fromUtf8("\u2715"));
    about->setToolTip("About Corvala");
    minimise->setToolTip("Minimize Corvala");
    maximise->setToolTip("Maximize Corvala");
    close->setToolTip("Close Corvala");
    connect(about, &QToolButton::clicked, this, &TitleStrip::aboutRequested);
    connect(minimise, &QToolButton::clicked, this, &TitleStrip::minimiseRequested);
    connect(maximise, &QToolButton::clicked, this, &TitleStrip::maximiseRequested);
    connect(close, &QToolButton::clicked, this, &TitleStrip::closeRequested);
    for (auto* icon : {setup_, hints, about, compact, minimise, maximise, close}) {
        icons_ << icon;
        layout->addWidget(icon);
        icon->hide();
    }
}

QToolButton* TitleStrip::iconButton(const QString& name, const QString& glyph) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(glyph);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet("QToolButton { color: #aeb4bf; padding: 2px 8px; border-radius: 4px; }"
                          "QToolButton:hover { background: #2b3039; color: white; }");
    return button;
}

void TitleStrip::setStatus(const QString& status) {
    status_->setText(status);
}

void TitleStrip::setLoad(const QString& load) {
    load_->setText(load);
}

void TitleStrip::setIconsVisible(bool visible) {
    for (auto* icon : icons_)
        icon->setVisible(visible);
}

void TitleStrip::setFaderFxOn(bool on) {
    faderFx_->setStyleSheet(on ? "QToolButton { color: #ff4d4d; padding: 2px 8px; }" : QString());
}

QWidget* TitleStrip::setupIcon() const {
    return setup_;
}

bool TitleStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == load_ && event->type() == QEvent::MouseButtonPress) emit loadRequested();
    return QWidget::eventFilter(watched, event);
}

void TitleStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0x22, 0x25, 0x2c));
    gradient.setColorAt(1, QColor(0x18, 0x1a, 0x1f));
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(0x2c, 0x31, 0x3a));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void TitleStrip::mousePressEvent(QMouseEvent* event) {
    grab_ = event->globalPosition().toPoint() - window()->pos();
}

void TitleStrip::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && !window()->isMaximized())
        window()->move(event->globalPosition().toPoint() - grab_);
}

} // namespace corvala::ui
