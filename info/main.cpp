#include "CSurfaceInfo.h"
#include "CToolTranslations.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

namespace {

// Only a picture needs Qt Gui, for the fonts of its legend, and with it a
// platform plugin; the other jobs run on the core application and so work
// where no Gui session exists at all.
bool drawsPicture(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0 || std::strncmp(argv[i], "--png=", 6) == 0)
            return true;
    }
    return false;
}

QtMessageHandler previousHandler = nullptr;

// The platform's set-up talks about the session it finds (no runtime
// directory of the user, a plugin's defaults); none of it concerns the
// picture, so only its critical and fatal messages pass.
void quietSetUp(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        previousHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    std::unique_ptr<QCoreApplication> app;
    if (drawsPicture(argc, argv)) {
        // Painted without a display; a platform the user chose is left alone.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        previousHandler = qInstallMessageHandler(quietSetUp);
        app = std::make_unique<QGuiApplication>(argc, argv);
        qInstallMessageHandler(previousHandler);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("brv_surfaceinfo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRV_VERSION));
    CToolTranslations::install(QStringLiteral("brv_surfaceinfo"));

    CSurfaceInfo info;
    if (!info.parse(QCoreApplication::arguments())) {
        QTextStream err(stderr);
        err << QCoreApplication::translate("CSurfaceInfo", "error: ") << info.errorString() << '\n';
        if (!info.usage().isEmpty())
            err << info.usage() << '\n';
        return 1;
    }
    return info.run();
}
