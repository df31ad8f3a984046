/*
 * Builds a deck's column at a fixed width: the find button on top, then the tempo side (BPM label,
 * tempo track, "=" key) beside the pitch side (pitch track, percent label, "=" key), then the
 * frequency label. Each control works through closures on context_ and deck_. They stop or
 * re-enable the heartbeat, call the tempo and pitch operations on context_.tempoState, show that
 * state's tip, then call refresh, which copies the numbers into the labels and repaints the tracks
 * and button. A tip stays up while its control is held; a release starts tipHide_, which clears
 * tip_ and hides it after kTipHideMs.
 */
#include "tempo/view/TempoColumn.h"

#include "deck/DeckOperations.h"
#include "mixer/view/MixerPainter.h"
#include "program/Program.h"
#include "tempo/TempoCursor.h"
#include "tempo/view/CursorTrack.h"
#include "tempo/view/FindButton.h"
#include "tempo/view/ResetKey.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace corvala::tempo::view {

namespace {
// Deck 2 takes the second colour; any other deck number takes the first.
const QColor kAccents[2] = {QColor(0x3c, 0xd6, 0xa8), QColor(0x4a, 0xa8, 0xf0)};
// The "find" button's idle colours: green on deck 1, navy on deck 2.
const QColor kFindIdle[2] = {QColor(0x2e, 0x9e, 0x5b), QColor(0x2a, 0x3f, 0x8f)};
// Two slider tracks side by side and a little margin: the column never widens with its texts,
// so the deck row keeps the width it was laid out with.
constexpr int kColumnWidth = 62;
} // namespace

TempoColumn::TempoColumn(program::Program& context, int deckNumber, QWidget* parent)
    : QFrame(parent), context_(context), deck_(context.deck(deckNumber)),
      accent_(kAccents[deckNumber == 2 ? 1 : 0]), tipHide_(new QTimer(this)) {
    setObjectName(QString("Paneltempo%1").arg(deckNumber));
    tipHide_->setSingleShot(true);
    tipHide_->setInterval(kTipHideMs);
    // Clearing tip_ here makes shownTip() report empty once the tip is gone.
    connect(tipHide_, &QTimer::timeout, this, [this] {
        tip_.clear();
        QToolTip::hideText();
    });
    find_ = new FindButton(
        kFindIdle[deckNumber == 2 ? 1 : 0],
        [this] { return context_.tempoState.of(deck_).toolBusy; },
        [this] {
            // When the tool is idle, a click starts a detection. When it is busy, the click asks
            // first, so a stray click never cancels running work.
            if (!context_.tempoState.of(deck_).toolBusy)
                detectBpm(context_, context_.library, context_.tempoState, deck_);
            else if (context_.ui.ask(kStopToolQuestion))
                cancelDeckTool(context_.tempoState, deck_);
            // The refresh runs either way, so the button's colour follows at once rather than on
            // its next poll.
            refresh();
        },
        this);
    find_->setObjectName(QString("pfindbpm%1").arg(deckNumber));
    auto* sliders = new QHBoxLayout;
    sliders->setContentsMargins(0, 0, 0, 0);
    sliders->setSpacing(4);
    sliders->addWidget(makeTempoSide());
    sliders->addWidget(makePitchSide());
    frequency_ = makeLabel(QString("lfreq%1").arg(deckNumber), 9);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 8, 2, 8);
    layout->setSpacing(6);
    layout->addWidget(find_, 0, Qt::AlignHCenter);
    layout->addLayout(sliders);
    layout->addWidget(frequency_);
    layout->addStretch(1);
    setFixedWidth(kColumnWidth);
    refresh();
}

QLabel* TempoColumn::makeLabel(const QString& name, int pixelSize) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    // An Ignored horizontal policy keeps the label's text from asking the layout for more width.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setStyleSheet(
        QString("color: #b8bec8; font-size: %1px; font-weight: bold;").arg(pixelSize));
    return label;
}

// One slider with what goes above and under it, top to bottom.
QWidget* TempoColumn::stack(std::initializer_list<QWidget*> widgets) {
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    // A text takes the side's whole width (it centres itself): sized to its text, each pitch
    // or tempo step would give it a new width and lay the window out again.
    for (QWidget* widget : widgets)
        column->addWidget(widget, 0,
                          qobject_cast<QLabel*>(widget) ? Qt::Alignment{} : Qt::AlignHCenter);
    column->addStretch(1);
    return side;
}

QWidget* TempoColumn::makeTempoSide() {
    const int n = deck_.id.number;
    bpmLabel_ = makeLabel(QString("ltempobpm%1").arg(n), 11);
    tempo_ = makeTempoTrack();
    auto* key = new ResetKey(
        [this] {
            // The heartbeat stays stopped from this key's press until its release re-enables the
            // watchdog.
            context_.heartbeat.stop();
            resetTempoKey(context_, context_.tempoState, deck_);
            showTip(context_.tempoState.of(deck_).tempoTip);
            refresh();
        },
        [this] {
            // This release re-enables the watchdog unconditionally, while the tempo track's
            // release uses enableWatchdogUnlessHeld.
            context_.heartbeat.enableWatchdog();
            hideTipLater();
        },
        this);
    key->setObjectName(QString("btempoequal%1").arg(n));
    key->setToolTip("Come back root tempo");
    return stack({bpmLabel_, tempo_, key});
}

QWidget* TempoColumn::makePitchSide() {
    const int n = deck_.id.number;
    pitch_ = makePitchTrack();
    pitchLabel_ = makeLabel(QString("lpitch%1").arg(n), 11);
    auto* key = new ResetKey(
        [this] {
            resetPitch(context_, context_.tempoState.pitchOf(deck_), deck_);
            showTip(context_.tempoState.pitchOf(deck_).pitchTip);
            refresh();
        },
        [this] { hideTipLater(); }, this);
    key->setObjectName(QString("bpitchequal%1").arg(n));
    key->setToolTip("Come back root pich");
    return stack({pitch_, pitchLabel_, key});
}

CursorTrack* TempoColumn::makePitchTrack() {
    CursorTrack::Actions actions;
    actions.position = [this] { return context_.tempoState.pitchOf(deck_).pitchPos; };
    actions.press = [this](int y, bool onCursor) {
        // Without a file the press is refused, and the track then ignores the drag and release
        // that follow.
        if (!deck::fileExists(deck_.filePath)) return false;
        context_.heartbeat.stop();
        // The pitch acts on a channel: a deck loaded but never played is opened paused first.
        if (!deck_.streams.channel()) deck::prepareDeck(context_, deck_);
        DeckPitch& pitch = context_.tempoState.pitchOf(deck_);
        // A press on the cursor applies the pitch where it stands. A press beside it moves the
        // cursor so its centre lands on the pointer: y 80 gives top 74.
        if (onCursor)
            applyPitch(context_, pitch, deck_);
        else
            movePitch(context_, pitch, deck_, y - kCursorHeight / 2);
        showTip(pitch.pitchTip);
        refresh();
        return true;
    };
    actions.drag = [this](int top) {
        DeckPitch& pitch = context_.tempoState.pitchOf(deck_);
        movePitch(context_, pitch, deck_, top);
        showTip(pitch.pitchTip);
        refresh();
    };
    // The release calls no pitch operation; it only schedules the tip's hiding and re-enables the
    // watchdog.
    actions.release = [this] {
        hideTipLater();
        context_.heartbeat.enableWatchdog();
    };
    // A right press has no release to wait for, so the tip's hiding is scheduled right away.
    actions.rightPress = [this] {
        resetPitch(context_, context_.tempoState.pitchOf(deck_), deck_);
        showTip(context_.tempoState.pitchOf(deck_).pitchTip);
        hideTipLater();
        refresh();
    };
    auto* track = new CursorTrack(kPitchTrackHeight, accent_, std::move(actions), this);
    track->setObjectName(QString("pitch%1").arg(deck_.id.number));
    return track;
}

CursorTrack* TempoColumn::makeTempoTrack() {
    CursorTrack::Actions actions;
    actions.position = [this] { return context_.tempoState.pitchOf(deck_).tempoPos; };
    actions.press = [this](int, bool onCursor) {
        // Only a press on the cursor counts; a click elsewhere on the track does not move the
        // tempo. The heartbeat is stopped only once pressTempo accepts the press.
        if (!onCursor || !pressTempo(context_, context_.tempoState, deck_)) return false;
        context_.heartbeat.stop();
        showTip(context_.tempoState.of(deck_).tempoTip);
        refresh();
        return true;
    };
    actions.drag = [this](int top) {
        moveTempo(context_.tempoState, deck_, top);
        showTip(context_.tempoState.of(deck_).tempoTip);
        refresh();
    };
    actions.release = [this] {
        hideTipLater();
        // The change starts here. The refresh after it lets the find button show the tool's state
        // at once.
        releaseTempo(context_, context_.tempoState, deck_);
        context_.heartbeat.enableWatchdogUnlessHeld();
        refresh();
    };
    actions.rightPress = [this] {
        // Unlike the "=" key, the right button shows no tip: any tip and its pending timer are
        // dropped straight away.
        resetTempoKey(context_, context_.tempoState, deck_);
        tipHide_->stop();
        tip_.clear();
        QToolTip::hideText();
        refresh();
    };
    auto* track = new CursorTrack(kTempoTrackHeight, accent_, std::move(actions), this);
    track->setObjectName(QString("tempo%1").arg(deck_.id.number));
    return track;
}

void TempoColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    mixer::paintPanel(painter, rect());
}

void TempoColumn::showTip(const std::string& text) {
    tipHide_->stop();
    tip_ = QString::fromStdString(text);
    // While the tempo track is held the tip sits at its top-right corner; otherwise, including for
    // both "=" keys, at the pitch track's.
    QWidget* anchor = tempo_ && tempo_->held() ? tempo_ : pitch_;
    QToolTip::showText(anchor->mapToGlobal(QPoint(anchor->width(), 0)), tip_, this);
}

void TempoColumn::hideTipLater() {
    tipHide_->start();
}

void TempoColumn::refresh() {
    const DeckPitch& pitch = context_.tempoState.pitchOf(deck_);
    // An empty tempo label, as resetTempoKey leaves it, falls back to the deck's BPM text.
    const std::string& bpm = pitch.tempoLabel.empty() ? deck_.bpmText : pitch.tempoLabel;
    bpmLabel_->setText(QString::fromStdString(bpm));
    pitchLabel_->setText(QString::fromStdString(pitch.pitchLabel));
    // A frequency is shown only when the deck's root frequency is positive; otherwise the label
    // stays empty.
    const int hz = deck_.freqRoot > 0 ? pitchAt(pitch.pitchPos, deck_.freqRoot).frequencyHz : 0;
    frequency_->setText(hz > 0 ? QString("%1 Htz").arg(hz) : QString());
    pitch_->update();
    tempo_->update();
    find_->update();
}

} // namespace corvala::tempo::view
