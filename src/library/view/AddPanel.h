#pragma once
// The add panel: the chosen folder's items as a file list shows them (folders in brackets,
// double click to go into one or "[..]" up), the list's name, the two options and the buttons
// that start a run. It writes its choices into the adder state when a run starts.

#include "library/FolderScan.h"

#include <QFrame>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace corvala::program {
struct Program;
}

namespace corvala::library {

class AddPanel : public QFrame {
  public:
    AddPanel(program::Program& context, QWidget* parent);

    // Shows `folder` in the mode the adder state holds, centred on the window.
    void open(const std::string& folder);

    std::function<void(bool selectedOnly)> startRequested;

  private:
    QWidget* makeOptions();
    QWidget* makeButtons();
    void showFolder(const std::string& folder);
    void enterItem(QListWidgetItem* item);
    void submit(bool selectedOnly);

    program::Program& context_;
    std::string folder_;
    std::vector<FolderItem> shown_;
    QLabel* folderLabel_ = nullptr;
    QListWidget* items_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLineEdit* name_ = nullptr;
    QCheckBox* skipBpm_ = nullptr;
    QCheckBox* subfolders_ = nullptr;
    QPushButton* addSelected_ = nullptr;
};

} // namespace corvala::library
