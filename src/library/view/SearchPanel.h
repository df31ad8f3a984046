#pragma once
// The search panel: "Find everything about :", the text, one list or all lists, "Search" and
// "Cancel". It appears over the library's commands.

#include <QFrame>

#include <functional>

class QLineEdit;
class QRadioButton;

namespace corvala::program {
struct Program;
}

namespace corvala::library {

class SearchPanel : public QFrame {
  public:
    SearchPanel(program::Program& context, QWidget* parent);

    void open(const QPoint& at);
    // Runs the search with what the panel shows; the panel closes when it ran.
    void search();

    std::function<void()> searched;

  private:
    program::Program& context_;
    QLineEdit* text_ = nullptr;
    QRadioButton* allLists_ = nullptr;
    QRadioButton* selectedList_ = nullptr;
};

} // namespace corvala::library
