#pragma once
// The box that saves the deck's four points under a name for the loaded file.

#include <QDialog>

class QLineEdit;

namespace corvala::deck {
struct DeckState;
}
namespace corvala::program {
struct Program;
}

namespace corvala::points::view {

class PresetSaveBox : public QDialog {
    Q_OBJECT
  public:
    PresetSaveBox(program::Program& program, deck::DeckState& deck, QWidget* parent);

    // Opens with the name the file's next preset would get.
    void open();
    QLineEdit* nameEdit() const { return name_; }

  private:
    void add();

    program::Program& program_;
    deck::DeckState& deck_;
    QLineEdit* name_ = nullptr;
};

} // namespace corvala::points::view
