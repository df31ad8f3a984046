/*
 * Builds the title strip of a borderless window: a brand label, a stretching status text, a
 * clickable fixed-width load readout and a row of tool buttons whose clicks become the class's
 * signals. Buttons collected in icons_ start hidden and appear through setIconsVisible. After
 * that, and after every resize, fitIcons drops the brand, then the long view captions, then the
 * load until the layout fits. The strip paints its own gradient and moves the whole window while
 * dragged with the left button, keeping the grabbed point under the cursor.
 */
#include "ui/TitleStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace corvala::ui {

namespace {
// Base style of every icon button; setFaderFxOn appends a later rule with the same selector, so
// its colour overrides the one here.
const QString kIconStyle = "QToolButton { color: #aeb4bf; padding: 2px 6px; border-radius: 4px; }"
                           "QToolButton:hover { background: #2b3039; color: white; }";
} // namespace

TitleStrip::TitleStrip(QWidget* parent)
    : QWidget(parent), status_(new QLabel(this)), load_(new QLabel(this)) {
    setObjectName("Paneltitle");
    setFixedHeight(34);
    setMinimumWidth(200); // the icons make room for each other rather than widen the window
    // The strip paints all of itself: the window need not paint behind its labels, which
    // change on every heartbeat.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* brand = new QLabel("CORVALA", this);
    // Kept as a member so that fitIcons can hide and show it.
    brand_ = brand;
    brand->setStyleSheet("color: #3e9bd6; font-weight: bold; letter-spacing: 3px;");
    status_->setObjectName("lstatus");
    status_->setStyleSheet("color: #d8dce3;");
    // A long song name gives way to the icons: the strip never widens the window.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // With the Ignored policy the label would shrink to nothing; this keeps at least 60 px of
    // status visible.
    status_->setMinimumWidth(60);
    load_->setObjectName("lcpu");
    load_->setToolTip("% of Processor used by Corvala audio");
    load_->setText("99.99");
    // QLabel has no click signal, so the filter in eventFilter turns a press on this label into
    // loadRequested.
    load_->installEventFilter(this);
    load_->setStyleSheet("color: #6f7783;");
    // A fixed size keeps the new figure of every heartbeat from laying the strip out again.
    load_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Measured on the widest reading expected, plus 4 px of slack, so every figure fits without
    // resizing.
    load_->setFixedSize(load_->fontMetrics().horizontalAdvance("CPU 100.00 %") + 4, 20);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 6, 0);
    layout->setSpacing(2); // the icons sit close, so that the strip fits a 1024-pixel window
    layout->addWidget(brand);
    layout->addSpacing(14);
    // Stretch factor 1: the status text takes all spare width, while every other item keeps its
    // own size.
    layout->addWidget(status_, 1);
    layout->addWidget(load_);
    layout->addSpacing(10);
    // The view and zoom buttons sit between the load and the log button, and they add themselves
    // to icons_ hidden.
    addViewButtons(*layout);
    addZoomButtons(*layout);
    layout->addSpacing(6);
    auto* log = iconButton("ilog", "log");
    log->setToolTip("The session log");
    connect(log, &QToolButton::clicked, this, &TitleStrip::logRequested);
    layout->addWidget(log);
    faderFx_ = iconButton("lfaderfx", " Fader FX ");
    faderFx_->setToolTip("Fade Out <> Fade In visual effect");
    connect(faderFx_, &QToolButton::clicked, this, &TitleStrip::faderFxRequested);
    layout->addWidget(faderFx_);
    setup_ = iconButton("isetup", QString::fromUtf8("\u2699"));
    auto* hints = iconButton("ihelp", "?");
    help_ = hints;
    auto* about = iconButton("iabout", "i");
    setup_->setToolTip("Setup");
    hints->setToolTip("Keys and hints");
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
    // The log and Fader FX buttons stay out of icons_, so they show from the start and
    // setIconsVisible leaves them alone; these seven join the view and zoom buttons as hidden
    // icons.
    for (auto* icon : {setup_, hints, about, compact, minimise, maximise, close}) {
        icons_ << icon;
        layout->addWidget(icon);
        icon->hide();
    }
}

// The four views, named as the DJ knows them; the open one is lit.
void TitleStrip::addViewButtons(QLayout& layout) {
    // The names and captions share an index, and that index is the number viewRequested emits and
    // setOpenView expects.
    const char* const names[] = {"llist", "lwave", "lvinil", "lconsole"};
    const char* const captions[] = {"List mode", "Wave mode", "Vinyl mode", "Console mode"};
    for (int index = 0; index < 4; ++index) {
        auto* button = iconButton(names[index], captions[index]);
        button->setToolTip(captions[index]);
        // index is captured by value, so each button emits its own number.
        connect(button, &QToolButton::clicked, this, [this, index] { emit viewRequested(index); });
        views_ << button;
        // In both lists: views_ for lighting and captions, icons_ for showing and hiding.
        icons_ << button;
        layout.addWidget(button);
        button->hide();
    }
    setOpenView(0);
}

void TitleStrip::addZoomButtons(QLayout& layout) {
    auto* cue = iconButton("izoom3", QString::fromUtf8("\u25e8"));
    auto* library = iconButton("izoom4", QString::fromUtf8("\u25e7"));
    cue->setToolTip("Zoom cue grid");
    library->setToolTip("Zoom play list");
    connect(cue, &QToolButton::clicked, this, &TitleStrip::cueZoomRequested);
    connect(library, &QToolButton::clicked, this, &TitleStrip::libraryZoomRequested);
    // Laid out as library, then cue.
    for (auto* button : {library, cue}) {
        icons_ << button;
        layout.addWidget(button);
        button->hide();
    }
}

// A narrow window keeps every icon: the brand goes first, then the views' long captions, then
// the processor load.
void TitleStrip::fitIcons() {
    const auto tooWide = [this] {
        // The layout caches its sizes; invalidating first makes minimumSize count the visibility
        // and captions just changed.
        layout()->invalidate();
        return layout()->minimumSize().width() > width();
    };
    // Starts from the fullest strip every time, so a window that has grown wider gets the dropped
    // items back.
    brand_->show();
    load_->show();
    setLongViewCaptions(true);
    if (!tooWide()) return;
    brand_->hide();
    if (!tooWide()) return;
    setLongViewCaptions(false);
    if (!tooWide()) return;
    // Last resort; if the strip is still too wide, nothing more is dropped.
    load_->hide();
}

void TitleStrip::setLongViewCaptions(bool longCaptions) {
    const char* const shortCaptions[] = {"List", "Wave", "Vinyl", "Console"};
    for (int index = 0; index < views_.size(); ++index)
        views_[index]->setText(longCaptions ? views_[index]->toolTip() : shortCaptions[index]);
}

void TitleStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitIcons();
}

// An index outside 0 to 3 matches no button, so every view is drawn unlit.
void TitleStrip::setOpenView(int index) {
    for (int each = 0; each < views_.size(); ++each)
        views_[each]->setStyleSheet(
            each == index ? "QToolButton { color: #3ddc84; padding: 2px 4px; border-radius: 4px;"
                            " background: #1e2d26; font-size: 11px; }"
                          : "QToolButton { color: #8d95a1; padding: 2px 4px; border-radius: 4px;"
                            " font-size: 11px; }"
                            "QToolButton:hover { background: #2b3039; color: white; }");
}

QToolButton* TitleStrip::iconButton(const QString& name, const QString& glyph) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(glyph);
    button->setAutoRaise(true);
    // A click does not take keyboard focus away from the rest of the window.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(kIconStyle);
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
    // Showing or hiding icons changes the layout's minimum width, so the strip refits.
    fitIcons();
}

void TitleStrip::setFaderFxOn(bool on) {
    faderFx_->setStyleSheet(on ? kIconStyle + "QToolButton { color: #ff4d4d; }" : kIconStyle);
}

QWidget* TitleStrip::setupIcon() const {
    return setup_;
}

QWidget* TitleStrip::helpIcon() const {
    return help_;
}

bool TitleStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == load_ && event->type() == QEvent::MouseButtonPress) emit loadRequested();
    // The event passes on, so the label still receives it.
    return QWidget::eventFilter(watched, event);
}

void TitleStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0x22, 0x25, 0x2c));
    gradient.setColorAt(1, QColor(0x18, 0x1a, 0x1f));
    // The whole rectangle is filled, as the opaque-paint attribute requires.
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(0x2c, 0x31, 0x3a));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

// The strip is the window's handle: a hand holds it while the window moves.
void TitleStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || window()->isMaximized()) return;
    // The offset from the window's corner to the cursor: a window at (100, 50) pressed at (130,
    // 60) gives (30, 10), and a move to (200, 80) puts the window at (170, 70).
    grab_ = event->globalPosition().toPoint() - window()->pos();
    setCursor(Qt::ClosedHandCursor);
    emit moveStarted();
}

void TitleStrip::mouseMoveEvent(QMouseEvent* event) {
    // buttons() reports the buttons held during the move; button() names only the one that
    // changed.
    if ((event->buttons() & Qt::LeftButton) && !window()->isMaximized())
        window()->move(event->globalPosition().toPoint() - grab_);
}

void TitleStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    unsetCursor();
    emit moveEnded();
}

} // namespace corvala::ui
