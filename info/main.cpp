#include "CSurfaceInfo.h"

#include <QCoreApplication>
#include <QGuiApplication>

int main(int argc, char* argv[])
{
    // Pictures are painted without a display; a platform the user chose
    // explicitly is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brv_surfaceinfo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRV_VERSION));

    CSurfaceInfo info;
    if (!info.parse(QCoreApplication::arguments())) {
        QTextStream(stderr) << QCoreApplication::translate("CSurfaceInfo", "error: ") << info.errorString() << '\n';
        return 1;
    }
    return info.run();
}
