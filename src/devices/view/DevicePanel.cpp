/*
 * The device row: three click labels that open the output, monitor and input list panels, a buffer
 * label that offers the audio set-ups, the late-buffer light, and the notice. The list panels are
 * made on first use with the window as parent, so they float over it. Their closed signal
 * refreshes this row. Only one panel is visible at a time. refresh reads every text from the
 * program context each time it runs.
 */
#include "devices/view/DevicePanel.h"

#include "devices/DeviceLists.h"
#include "devices/Devices.h"
#include "audio/EngineTypes.h"
#include "context/AudioSetup.h"
#include "devices/view/DeviceListPanel.h"
#include "program/Program.h"
#include "ui/ClickLabel.h"
#include "ui/ElidedLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

namespace corvala::devices {

namespace {
// This order fixes the indexes of labels_, panels_, kLabelNames and the texts in refresh, and
// indexOf must agree with it.
constexpr ListPanel kLists[] = {ListPanel::Output, ListPanel::Monitor, ListPanel::Input};
const char* const kLabelNames[] = {"ldevout", "ldevmon", "ldevin"};
const char* const kLabelStyle = "QLabel { color: #d8dce3; background: #1d2027; border: 1px solid "
                                "#2a2e36; border-radius: 3px; padding: 1px 6px; }";
// How long the late-buffer light stays lit after a late buffer.
constexpr std::int64_t kLateLitMs = 5000;

// None maps to 0, the same index as Output.
std::size_t indexOf(ListPanel which) {
    return which == ListPanel::Monitor ? 1 : which == ListPanel::Input ? 2 : 0;
}
} // namespace

DevicePanel::DevicePanel(program::Program& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName("Paneldevice");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Tight: this row shares the narrowest windows' width with the seven jingle pads.
    row->setSpacing(4);
    for (ListPanel which : kLists) {
        auto* label = new ui::ClickLabel(this);
        label->setObjectName(kLabelNames[indexOf(which)]);
        label->setStyleSheet(kLabelStyle);
        label->setCursor(Qt::PointingHandCursor);
        // which is captured by value, so each label opens its own list.
        label->onClick = [this, which] { open(which); };
        labels_[indexOf(which)] = label;
        row->addWidget(label, 0, Qt::AlignVCenter);
    }
    buffer_ = new ui::ClickLabel(this);
    buffer_->setObjectName("ldevbuffer");
    buffer_->setStyleSheet(kLabelStyle);
    buffer_->setCursor(Qt::PointingHandCursor);
    buffer_->onClick = [this] { chooseSetup(); };
    row->addWidget(buffer_, 0, Qt::AlignVCenter);
    late_ = new QLabel(this);
    late_->setObjectName("ldevlate");
    late_->setToolTip("Buffers the sound card waited for (each one a gap in the sound)");
    row->addWidget(late_, 0, Qt::AlignVCenter);
    // The notice stays until the next device change: one line, cut to the room it has.
    notice_ = new ui::ElidedLabel(this);
    notice_->setObjectName("ldevnotice");
    notice_->setStyleSheet("QLabel { color: #f0a04a; font-size: 10px; }");
    row->addWidget(notice_, 1);
    // The labels have their texts from the start.
    refresh();
}

DeviceListPanel* DevicePanel::listPanel(ListPanel which) const {
    // Null until that list has been opened once.
    return panels_[indexOf(which)];
}

// The list opens over the window, next to the mixer's row, and closes with its own button.
void DevicePanel::open(ListPanel which) {
    // A reference to the slot, so a panel created here is kept for later opens; its closed
    // connection is made only once.
    DeviceListPanel*& panel = panels_[indexOf(which)];
    if (!panel) {
        panel = new DeviceListPanel(context_, which, window());
        connect(panel, &DeviceListPanel::closed, this, &DevicePanel::refresh);
    }
    // Any other open panel is hidden first.
    for (DeviceListPanel* other : panels_)
        if (other && other != panel) other->hide();
    context_.devices.openPanel = which;
    panel->refresh();
    // The panel's bottom edge is placed 4 pixels above this row's top in window coordinates. For a
    // row at y 300 and a panel 180 high, y is 116. Both coordinates are clamped to 0 so the panel
    // stays inside the window.
    const QPoint below = mapTo(window(), QPoint(0, 0)) - QPoint(0, panel->height() + 4);
    panel->move(std::max(below.x(), 0), std::max(below.y(), 0));
    panel->show();
    panel->raise();
}

// The buffers with the latency each adds at the card's rate, then the card's rates; the ones in
// use are checked.
void DevicePanel::chooseSetup() {
    QMenu menu(this);
    // The set-up is copied when the menu opens; each choice changes one field and keeps the other.
    const context::AudioSetup now = context_.audioSetup;
    auto offer = [&](const std::string& text, bool inUse, context::AudioSetup choice) {
        QAction* action = menu.addAction(QString::fromStdString(text));
        action->setCheckable(true);
        action->setChecked(inUse);
        connect(action, &QAction::triggered, this,
                [this, choice] { devices::chooseAudioSetup(context_, choice); });
    };
    for (int frames : context::AudioSetup::kBufferChoices)
        offer(context::bufferText(frames, now.outputRate), frames == now.bufferFrames,
              {.bufferFrames = frames, .outputRate = now.outputRate});
    menu.addSeparator();
    for (int rate : audio::kOutputRates)
        offer(context::rateText(rate), rate == now.outputRate,
              {.bufferFrames = now.bufferFrames, .outputRate = rate});
    // exec blocks until a choice is made or the menu is dismissed; chooseAudioSetup refreshes the
    // context itself.
    menu.exec(buffer_->mapToGlobal(QPoint(0, buffer_->height())));
}

void DevicePanel::refresh() {
    const DeviceState& state = context_.devices;
    const std::string texts[] = {outputLabel(state), monitorLabel(state), inputLabel(state)};
    const std::string hints[] = {outputCaption(state), monitorCaption(state), inputCaption(state)};
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        labels_[i]->setText(QString::fromStdString(texts[i]));
        labels_[i]->setToolTip(QString::fromStdString(hints[i]));
    }
    buffer_->setText(QString("buf %1").arg(context_.audioSetup.bufferFrames));
    const context::AudioSetup& setup = context_.audioSetup;
    buffer_->setToolTip(QString::fromStdString("Device buffer: " +
                                               context::bufferText(setup.bufferFrames,
                                                                   setup.outputRate) +
                                               " at " + context::rateText(setup.outputRate)));
    // Lit only when a late buffer was seen (lateSeenMs not negative) and under 5000 ms ago. Seen
    // at 10000, it is lit at 14000 but not at 15000. This is worked out only when refresh runs.
    const bool lit =
        context_.lateSeenMs >= 0 && context_.clock.nowMs() - context_.lateSeenMs < kLateLitMs;
    late_->setText(context_.lateBuffers ? QString("late %1").arg(context_.lateBuffers) : QString());
    late_->setVisible(context_.lateBuffers > 0); // no room taken until a buffer was late
    late_->setStyleSheet(lit ? "QLabel { color: #ff5a4a; font-weight: bold; }"
                             : "QLabel { color: #6b7180; }");
    // The notice's line breaks become spaces so it stays on one line.
    notice_->setText(QString::fromStdString(state.notice).replace("\r\n", " "));
}

} // namespace corvala::devices
