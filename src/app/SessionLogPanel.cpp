/*
 * Mirrors the session log held in the program context as a read-only table. fillRows rebuilds
 * every cell from the log's entries, and refresh adds the caption, panel sizes and selected row
 * that the log's layout asks for. refreshIfChanged compares only the entry count with the count
 * last shown, so frequent calls stay cheap. toggle flips the log's panelVisible flag and shows or
 * hides the panel. The strip holding the caption drags the panel through the three mouse handlers.
 * The heartbeat is stopped before a toggle or drag and its watchdog re-enabled after.
 */
#include "app/SessionLogPanel.h"

#include "deck/DeckTicker.h"
#include "program/Program.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace corvala::app {

namespace {

// With grid colours on, each cell is a vertical gradient from black to the colour of its column
// and content; otherwise the list is plain.
class LogCellDelegate : public QStyledItemDelegate {
  public:
    // Keeps a reference and reads the switch on every paint, so turning grid colours on or off
    // shows at the next repaint; the settings must outlive the delegate.
    LogCellDelegate(const context::Settings& settings, QObject* parent)
        : QStyledItemDelegate(parent), settings_(settings) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // With grid colours off, each cell gets Qt's default painting.
        if (!context::gridColoursOn(settings_))
            return QStyledItemDelegate::paint(painter, option, index);
        const QString text = index.data().toString();
        // The gradient runs from the cell's top edge (black) to its bottom edge (the column
        // colour).
        QLinearGradient gradient(option.rect.topLeft(), option.rect.bottomLeft());
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, cellColour(index.column(), text));
        painter->fillRect(option.rect, gradient);
        painter->setPen(QColor(0xf0, 0xf0, 0xf0));
        // Text is inset 4 px on the left and 2 px on the right and centred vertically.
        painter->drawText(option.rect.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          text);
    }

  private:
    const context::Settings& settings_;

    // Column 0 is green only for the exact text "P 1" and blue otherwise; column 4 is green for
    // "Play" or "Resume" and red for anything else; every other column is grey.
    static QColor cellColour(int column, const QString& text) {
        switch (column) {
        case 0:
            return text == "P 1" ? QColor(0x1f, 0x8a, 0x3a) : QColor(0x24, 0x55, 0xb8);
        case 4:
            return text == "Play" || text == "Resume" ? QColor(0x3a, 0xc0, 0x2a)
                                                      : QColor(0xc0, 0x2a, 0x2a);
        default:
            return QColor(0x70, 0x74, 0x7c);
        }
    }
};

// Converts the system's local date into the calendar type that logCaption takes.
std::chrono::year_month_day today() {
    const QDate date = QDate::currentDate();
    return std::chrono::year_month_day{std::chrono::year(date.year()),
                                       std::chrono::month(unsigned(date.month())),
                                       std::chrono::day(unsigned(date.day()))};
}

} // namespace

SessionLogPanel::SessionLogPanel(program::Program& context, QWidget* parent)
    : QFrame(parent), context_(context), caption_(new QLabel(this)), list_(new QTableWidget(this)) {
    setObjectName("Panellog");
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet("#Panellog { background: #101216; border: 1px solid #2c313a; }"
                  "QLabel { color: #d8dce3; font-weight: bold; }"
                  "QTableWidget { background: #0b0c0f; gridline-color: #1c1f25; border: 0; }"
                  "QHeaderView::section { background: #2a2d33; color: #d9d9d9; border: 0;"
                  " padding-left: 4px; }");
    // The caption lets mouse events through to the panel, whose mousePressEvent starts the drag;
    // the cursor only marks the strip as draggable.
    caption_->setCursor(Qt::SizeAllCursor);
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    list_->setObjectName("StringGridlog");
    // Titles and widths are read from the context tables at indices 0 to kLogColumnCount - 1.
    list_->setColumnCount(context::kLogColumnCount);
    QStringList titles;
    for (int column = 0; column < context::kLogColumnCount; ++column) {
        titles << context::kLogColumnTitles[static_cast<std::size_t>(column)];
        list_->setColumnWidth(column, context::kLogColumnWidths[static_cast<std::size_t>(column)]);
    }
    list_->setHorizontalHeaderLabels(titles);
    list_->verticalHeader()->hide();
    // The same row height is used in refresh to compute the panel's height.
    list_->verticalHeader()->setDefaultSectionSize(context::kLogRowHeight);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setItemDelegate(new LogCellDelegate(context_.settings, list_));
    // Pressing a header sorts the log's own entries and then refills the table, so the order shown
    // is the log's order.
    connect(list_->horizontalHeader(), &QHeaderView::sectionPressed, this,
            &SessionLogPanel::sortByColumn);

    auto* clear = new QPushButton("clear", this);
    clear->setObjectName("bclearlog");
    // clearLog is followed by refresh, which also resets shownEntries_ and the panel's size.
    connect(clear, &QPushButton::clicked, this, [this] {
        context_.log.clearLog();
        refresh();
    });
    auto* close = new QPushButton("close", this);
    close->setObjectName("bcloselog");
    // Clearing panelVisible here keeps toggle in step, so the next toggle shows the panel again.
    connect(close, &QPushButton::clicked, this, [this] {
        context_.log.panelVisible = false;
        hide();
    });
    auto* loggingOn = new QCheckBox("log on", this);
    loggingOn->setObjectName("cblogon");
    loggingOn->setChecked(context_.log.loggingOn);
    // The checkbox starts from the log's flag and writes straight back to it.
    connect(loggingOn, &QCheckBox::toggled, this, [this](bool on) { context_.log.loggingOn = on; });
    // The caption has a line of its own: beside the buttons a long date was cut short.
    caption_->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(loggingOn);
    buttons->addWidget(clear);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(caption_);
    layout->addLayout(buttons);
    layout->addWidget(list_);
    hide();
}

// Recreates every item from scratch. Each entry is indexed by column, so it must hold at least
// kLogColumnCount strings. shownEntries_ records the count for refreshIfChanged.
void SessionLogPanel::fillRows() {
    const auto& entries = context_.log.entries;
    shownEntries_ = entries.size();
    list_->setRowCount(static_cast<int>(entries.size()));
    for (int row = 0; row < static_cast<int>(entries.size()); ++row)
        for (int column = 0; column < context::kLogColumnCount; ++column)
            list_->setItem(
                row, column,
                new QTableWidgetItem(QString::fromStdString(
                    entries[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)])));
}

void SessionLogPanel::refresh() {
    fillRows();
    // Panel and list widths come from the log's row count, not from the table.
    const context::LogPanelLayout layout = context::logPanelLayout(context_.log.rowCount());
    setFixedWidth(layout.panelWidth);
    list_->setFixedWidth(layout.listWidth);
    caption_->setText(QString::fromStdString(context::logCaption(context_.log, today())));
    // Eight less than the panel width matches the layout's 4 px margins on both sides.
    caption_->setFixedWidth(layout.panelWidth - 8);
    // The height holds 16 rows plus fixed room and the wrapped caption's height at its width. With
    // a row height of 18 and a 16 px caption, that is 288 + 48 + 16 + 8 = 360.
    setFixedHeight(16 * context::kLogRowHeight + 48 + caption_->heightForWidth(caption_->width()) +
                   8);
    if (layout.selectedRow) {
        // selectedRow is 1-based and Qt rows are 0-based, hence the - 1.
        list_->selectRow(*layout.selectedRow - 1);
        list_->scrollToBottom();
    } else {
        list_->scrollToTop();
    }
}

void SessionLogPanel::refreshIfChanged() {
    // An edit that leaves the number of entries unchanged does not trigger a refresh here.
    if (context_.log.entries.size() != shownEntries_) refresh();
}

void SessionLogPanel::toggle() {
    context_.heartbeat.stop();
    context_.log.panelVisible = !context_.log.panelVisible;
    if (context_.log.panelVisible) {
        // refresh comes before placeInWindow so the placement uses the filled size.
        refresh();
        placeInWindow();
        show();
        raise();
    } else {
        hide();
    }
    context_.heartbeat.enableWatchdog();
}

// Against the window's right edge under the title strip, by the size the panel has now that
// it is filled: placed by its size before, it stood mostly outside the window. A window
// narrower than the panel shows its left part.
void SessionLogPanel::placeInWindow() {
    const QWidget* owner = parentWidget();
    if (!owner) return;
    constexpr int kRightGap = 20, kTop = 40;
    // A 1300 px wide window and a 600 px panel give x = 1300 - 600 - 20 = 680. A window narrower
    // than panel plus gap gives 0.
    const int x = std::max(0, owner->width() - width() - kRightGap);
    // y is 40 when the window has room. A 500 px window and a 480 px panel give an upper bound of
    // 20, so y = 20. A panel taller than the window gives 0.
    const int y = std::clamp(kTop, 0, std::max(0, owner->height() - height()));
    move(x, y);
}

void SessionLogPanel::sortByColumn(int column) {
    context_.log.sortByColumn(column);
    fillRows();
}

void SessionLogPanel::mousePressEvent(QMouseEvent* event) {
    // Panel coordinates are compared with the caption's geometry, so any press at or above the
    // caption's bottom edge, margin included, starts a drag.
    if (event->position().y() > caption_->geometry().bottom())
        return QFrame::mousePressEvent(event);
    context_.heartbeat.stop();
    dragging_ = true;
    // grab_ is the cursor's offset from the panel's position. It stays constant during the drag,
    // so the grabbed point follows the cursor.
    grab_ = event->globalPosition().toPoint() - pos();
}

void SessionLogPanel::mouseMoveEvent(QMouseEvent* event) {
    // The panel moves only while the left button is held.
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - grab_);
}

void SessionLogPanel::mouseReleaseEvent(QMouseEvent* event) {
    // A release without a caption press goes to QFrame. Otherwise it ends the drag and re-enables
    // the watchdog, matching the stop in mousePressEvent.
    if (!dragging_) return QFrame::mouseReleaseEvent(event);
    dragging_ = false;
    context_.heartbeat.enableWatchdog();
}

} // namespace corvala::app
