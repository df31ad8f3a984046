/*
 * A fixed-size panel for filling a list from a music folder: the user browses folders, picks
 * files, and sets the list name and two options. submit copies those choices into the shared
 * AdderState and then calls startRequested. open must come first; it loads the panel from
 * AdderState and the open list, then shows it centred on its parent. showFolder keeps shown_ and
 * the widget rows in the same order, one row per item, which submit relies on when it copies each
 * row's selection. Cancel only hides the panel, leaving AdderState as it was.
 */
#include "library/view/AddPanel.h"

#include "library/FolderScan.h"
#include "program/Program.h"
#include "ui/GridStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace corvala::library {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

std::string parentOf(const std::string& folder) {
    const std::filesystem::path path(folder);
    // The folder one level up; a path with nothing after its root, such as "/", is returned as it
    // is, so ".." there stays put. "/music/rock" gives "/music".
    return path.has_relative_path() ? path.parent_path().string() : folder;
}

} // namespace

AddPanel::AddPanel(program::Program& context, QWidget* parent) : QFrame(parent), context_(context) {
    setObjectName("Paneladd");
    setStyleSheet("#Paneladd { background: #171a20; border: 1px solid #3a404b;"
                  " border-radius: 6px; }"
                  "QLabel { color: #cfd4dc; } QCheckBox { color: #cfd4dc; }"
                  "QLineEdit { background: #0f1115; color: #e4e8ee; border: 1px solid #2a2e36;"
                  " padding: 2px 4px; }"
                  "QLineEdit:read-only { color: #8a929e; }"
                  "QListWidget { background: #0f1115; color: #cfd4dc; border: 1px solid"
                  " #23272e; }"
                  "QListWidget::item:selected { background: #2b3442; }");
    // open centres the panel using this size.
    setFixedSize(460, 470);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    auto* title = new QLabel("Select a music-directory", this);
    title->setStyleSheet("font-weight: bold; color: #3e9bd6;");
    layout->addWidget(title);
    folderLabel_ = new QLabel(this);
    folderLabel_->setStyleSheet("color: #8a929e;");
    layout->addWidget(folderLabel_);
    items_ = new QListWidget(this);
    items_->setObjectName("FileListBox1");
    // Several rows can be selected at once; submit copies each row's state.
    items_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The lambda reads addSelected_ only at click time, by when makeButtons below has created it;
    // "add selected" shows once any row is clicked.
    connect(items_, &QListWidget::itemClicked, this, [this] { addSelected_->show(); });
    connect(items_, &QListWidget::itemDoubleClicked, this, &AddPanel::enterItem);
    layout->addWidget(items_, 1);
    layout->addWidget(makeOptions());
    auto* playable = new QLabel(text(playableFormatsText()), this);
    playable->setWordWrap(true);
    playable->setStyleSheet("color: #6f7783; font-size: 11px;");
    layout->addWidget(playable);
    layout->addWidget(makeButtons());
    // The panel starts hidden; open shows it.
    hide();
}

QWidget* AddPanel::makeOptions() {
    auto* options = new QWidget(this);
    auto* grid = new QVBoxLayout(options);
    grid->setContentsMargins(0, 4, 0, 0);
    nameLabel_ = new QLabel(options);
    name_ = new QLineEdit(options);
    name_->setObjectName("Editlistname");
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel_);
    nameRow->addWidget(name_, 1);
    grid->addLayout(nameRow);
    skipBpm_ = new QCheckBox("Do not find BPM (faster)", options);
    subfolders_ = new QCheckBox("Include sub-folders", options);
    grid->addWidget(skipBpm_);
    grid->addWidget(subfolders_);
    return options;
}

QWidget* AddPanel::makeButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    auto* addAll = ui::commandButton("add all files", {}, row);
    addSelected_ = ui::commandButton("add selected", {}, row);
    auto* cancel = ui::commandButton("cancel", {}, row);
    addAll->setObjectName("baddall");
    addSelected_->setObjectName("baddselected");
    cancel->setObjectName("bcanceladd");
    connect(addAll, &QPushButton::clicked, this, [this] { submit(false); });
    connect(addSelected_, &QPushButton::clicked, this, [this] { submit(true); });
    // Cancel writes nothing to AdderState.
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    layout->addWidget(addAll);
    layout->addWidget(addSelected_);
    layout->addStretch(1);
    layout->addWidget(cancel);
    return row;
}

void AddPanel::open(const std::string& folder) {
    const AdderState& adder = context_.library.adder;
    const bool intoOpenList = adder.addToCurrentList;
    // Adding to the open list shows that list's name and forbids editing it; a new list gets a
    // name proposed from the folder.
    nameLabel_->setText(intoOpenList ? "List to update" : "Name of new list");
    name_->setReadOnly(intoOpenList);
    name_->setText(text(intoOpenList ? context_.library.list.name : proposedListName(folder)));
    skipBpm_->setChecked(adder.skipBpm);
    subfolders_->setChecked(adder.includeSubfolders);
    // Each opening starts with no selection, so "add selected" stays hidden until a row is
    // clicked.
    addSelected_->hide();
    showFolder(folder);
    // Centres on the parent: a 1200 by 800 parent puts the panel at 370, 165.
    if (parentWidget())
        move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 2);
    show();
    raise();
    items_->setFocus();
}

void AddPanel::showFolder(const std::string& folder) {
    folder_ = folder;
    folderLabel_->setText(text(folder));
    items_->clear();
    shown_ = listFolderItems(folder);
    // One row per item in shown_'s order, so row i is shown_[i]; the user role holds whether the
    // row is a folder, which enterItem reads.
    for (const FolderItem& item : shown_) {
        auto* row = new QListWidgetItem(text(item.text), items_);
        row->setData(Qt::UserRole, item.isFolder);
    }
}

// Going into a folder, as a file list does; a new list then takes the folder's name.
void AddPanel::enterItem(QListWidgetItem* item) {
    // Double-clicking a file does nothing.
    if (!item->data(Qt::UserRole).toBool()) return;
    const std::string name = folderNameOf({item->text().toStdString(), true});
    const std::string folder =
        name == ".." ? parentOf(folder_) : (std::filesystem::path(folder_) / name).string();
    showFolder(folder);
    // The new folder's rows start unselected, so "add selected" is hidden again.
    addSelected_->hide();
    if (!context_.library.adder.addToCurrentList) name_->setText(text(lastPathComponent(folder)));
}

void AddPanel::submit(bool selectedOnly) {
    AdderState& adder = context_.library.adder;
    adder.folder = folder_;
    adder.listName = name_->text().toStdString();
    adder.skipBpm = skipBpm_->isChecked();
    adder.includeSubfolders = subfolders_->isChecked();
    // The whole shown folder goes into adder.items; the loop only marks the selected ones, and
    // indexes match because showFolder built one row per item.
    adder.items = shown_;
    for (int i = 0; i < items_->count(); ++i)
        adder.items[static_cast<std::size_t>(i)].selected = items_->item(i)->isSelected();
    // The panel hides before the run starts; with no startRequested set, nothing starts.
    hide();
    if (startRequested) startRequested(selectedOnly);
}

} // namespace corvala::library
