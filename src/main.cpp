#include "app/MainWindow.h"
#include "ui/Theme.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvala");
    corvala::ui::applyDarkTheme(app);
    corvala::app::MainWindow window;
    window.show();
    return QApplication::exec();
}
