#include "app/MainWindow.h"

namespace corvala::app {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName("TCorvalaLP");
    setWindowTitle("Corvala  by  Halvorn");
    resize(1280, 800);
    setAutoFillBackground(true);
}

} // namespace corvala::app
