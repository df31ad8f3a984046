/*
 * A floating panel that shows one of the three device lists from the program's DeviceState. Every
 * refresh reads the list again and redraws its rows and caption, with signals blocked. Choosing a
 * row calls the list's handler and then refreshes, so the panel always shows the row the handler
 * left chosen. The button, applying the monitor first for that list, closes the panel and emits
 * closed, which DevicePanel connects to its own refresh.
 */
#include "devices/view/DeviceListPanel.h"

#include "devices/DeviceLists.h"
#include "devices/Devices.h"
#include "program/Program.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvala::devices {

namespace {
// The object names given to the panel, the row list and the button, and the button's text.
struct Names {
    const char* panel;
    const char* grid;
    const char* button;
    const char* buttonText;
};
Names namesOf(ListPanel which) {
    switch (which) {
    case ListPanel::Monitor:
        return {"Panelmonitordev", "gridmonitor", "bmon", "apply"};
    case ListPanel::Input:
        return {"Panelinput", "gridinput", "binput", "ok"};
    // ListPanel::None falls here and gets the output panel's names.
    default:
        return {"Paneloutput", "gridoutput", "boutput", "ok"};
    }
}
} // namespace

DeviceListPanel::DeviceListPanel(program::Program& context, ListPanel which, QWidget* parent)
    : QFrame(parent), context_(context), which_(which) {
    const Names names = namesOf(which);
    setObjectName(names.panel);
    setStyleSheet("QFrame { background: #15171c; border: 1px solid #2a2e36; border-radius: 4px; }"
                  "QLabel { color: #f0a04a; border: none; font-weight: bold; }"
                  "QListWidget { background: #0d0f12; color: #d8dce3; border: none; }"
                  "QListWidget::item:selected { background: #2c5a4c; color: #ffffff; }"
                  "QPushButton { background: #23272f; color: #d8dce3; border: 1px solid #3a3f49;"
                  " border-radius: 3px; padding: 2px 10px; }");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    caption_ = new QLabel(this);
    rows_ = new QListWidget(this);
    rows_->setObjectName(names.grid);
    auto* close = new QPushButton(names.buttonText, this);
    close->setObjectName(names.button);
    layout->addWidget(caption_);
    layout->addWidget(rows_, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(rows_, &QListWidget::currentRowChanged, this, &DeviceListPanel::chosen);
    connect(close, &QPushButton::clicked, this, &DeviceListPanel::button);
    // The panel starts at this size and hidden; DevicePanel::open shows it and places it.
    resize(280, 180);
    hide();
}

// Output and None both give the output list.
const DeviceList& DeviceListPanel::list() const {
    const DeviceState& state = context_.devices;
    if (which_ == ListPanel::Monitor) return state.monitors;
    if (which_ == ListPanel::Input) return state.inputs;
    return state.outputs;
}

void DeviceListPanel::refresh() {
    const DeviceState& state = context_.devices;
    // Without the blocker, clear and setCurrentRow would emit currentRowChanged and call the
    // handler again while the panel is being redrawn.
    const QSignalBlocker quiet(rows_);
    rows_->clear();
    for (const std::string& name : list().names)
        rows_->addItem(QString::fromStdString(name));
    // A selected value of -1 leaves no row current.
    rows_->setCurrentRow(list().selected);
    const std::string caption = which_ == ListPanel::Monitor ? monitorCaption(state)
                                : which_ == ListPanel::Input ? inputCaption(state)
                                                             : outputCaption(state);
    caption_->setText(QString::fromStdString(caption));
}

void DeviceListPanel::chosen(int row) {
    if (which_ == ListPanel::Monitor)
        selectMonitor(context_, context_.devices, row);
    else if (which_ == ListPanel::Input)
        selectInput(context_, context_.devices, row);
    else
        selectOutput(context_, context_.devices, row);
    // After a refused or failed change, the handler has put the old row back, and refreshing shows
    // that row.
    refresh();
}

void DeviceListPanel::button() {
    if (which_ == ListPanel::Monitor) applyMonitor(context_, context_.devices);
    // Done for every list; applyMonitor also resets it for the monitor.
    context_.devices.openPanel = ListPanel::None;
    hide();
    emit closed();
}

} // namespace corvala::devices
