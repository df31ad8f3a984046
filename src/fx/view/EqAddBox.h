#pragma once
// The add box that "save" opens: "Name of new equalization" with the proposed name, "Add"
// (the deck's 15 positions become the last preset of both decks' lists and of the file) and
// "Cancel".

#include <QDialog>

class QLineEdit;

namespace corvala::deck {
struct DeckState;
}
namespace corvala::program {
struct Program;
}

namespace corvala::fx::view {

class EqAddBox : public QDialog {
    Q_OBJECT
  public:
    EqAddBox(program::Program& program, deck::DeckState& deck, QWidget* parent);
    QLineEdit* nameEdit() const { return name_; }

  public slots:
    void open() override;
    void add();

  signals:
    void presetAdded();

  private:
    program::Program& program_;
    deck::DeckState& deck_;
    QLineEdit* name_ = nullptr;
};

} // namespace corvala::fx::view
