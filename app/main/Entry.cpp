#include "app/main/Entry.h"

#include <QApplication>
#include <QMainWindow>

namespace dexaro {

int runApplication(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dexaro"));
    QApplication::setOrganizationName(QStringLiteral("Dexaro"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Dexaro"));
    window.resize(1280, 720);
    window.show();
    return QApplication::exec();
}

} // namespace dexaro
