/*
 * Installs on a grid a delegate that asks the `coloured` callback at every cell paint. If it
 * answers false, the delegate hands the cell to the standard paint. If true, it fills the cell
 * with a gradient in its column's colour and draws the elided text itself.
 */
#include "ui/ColouredRows.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

#include <array>

namespace corvala::ui {

namespace {

// Calm hues that tell neighbouring columns apart on a dark ground.
const std::array<QColor, 6> kColumnColours = {
    QColor(0x2a, 0x6a, 0x52), QColor(0x35, 0x55, 0x86), QColor(0x6a, 0x5e, 0x30),
    QColor(0x55, 0x45, 0x78), QColor(0x2c, 0x63, 0x6e), QColor(0x6e, 0x45, 0x38),
};

class ColouredRowDelegate : public QStyledItemDelegate {
  public:
    ColouredRowDelegate(std::function<bool()> coloured, QObject* parent)
        : QStyledItemDelegate(parent), coloured_(std::move(coloured)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!coloured_()) return QStyledItemDelegate::paint(painter, option, index);
        const bool selected = option.state & QStyle::State_Selected;
        // Colours repeat every six columns: column 7 takes colour 1.
        const QColor colour = kColumnColours[std::size_t(index.column()) % kColumnColours.size()];
        QLinearGradient gradient(option.rect.topLeft(), option.rect.bottomLeft());
        gradient.setColorAt(0, Qt::black);
        // The bottom of the gradient in unselected rows uses darker(230), which divides the
        // colour's brightness by 2.3.
        gradient.setColorAt(1, selected ? colour : colour.darker(230));
        painter->fillRect(option.rect, gradient);
        QFont font = option.font;
        font.setItalic(!selected);
        font.setBold(selected);
        painter->setFont(font);
        // A foreground colour set by the model replaces the grey only in unselected rows; selected
        // text is always white.
        const QVariant marked = index.data(Qt::ForegroundRole);
        const QColor plain = marked.isValid() ? marked.value<QColor>() : QColor(0xc8, 0xcc, 0xd2);
        painter->setPen(selected ? QColor(Qt::white) : plain);
        // Subtracting 8 matches the 4-pixel margins on each side of the text rectangle below.
        const QString text = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight,
                                                           option.rect.width() - 8);
        painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          text);
    }

  private:
    std::function<bool()> coloured_;
};

} // namespace

void colourRows(QTableView& grid, std::function<bool()> coloured) {
    // With the grid as parent, the delegate is deleted with the grid. Each call installs a new
    // delegate.
    grid.setItemDelegate(new ColouredRowDelegate(std::move(coloured), &grid));
}

} // namespace corvala::ui
