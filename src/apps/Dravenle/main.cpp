#include "foundation/Version.h"

#include <QApplication>
#include <QMainWindow>
#include <QString>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QString versionText = QStringLiteral("v%1.%2").arg(drav::version::major).arg(drav::version::minor);
    if (drav::version::revision != 0)
        versionText += QStringLiteral(".%1").arg(drav::version::revision);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Morvane Direct Selling System ") + versionText);
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
