#pragma once
// The main window. For now an empty dark frame; the views grow into it.

#include <QWidget>

namespace corvala::app {

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace corvala::app
