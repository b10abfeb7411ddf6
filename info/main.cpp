#include "CCancelSignals.h"
#include "CSurfaceInfo.h"
#include "CToolCommandLine.h"
#include "CToolTranslations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstring>
#include <memory>

#include <sys/resource.h>

namespace {

// Descriptors a run may need at one time: the database twice, a track,
// three outputs, and what Qt opens on its way, its plugins and the fonts of
// a picture, each of which it gives up with a warning or an abort when no
// descriptor is left. A picture with an export runs clean from a limit of
// 12; this leaves as much again to spare.
constexpr rlim_t kDescriptors = 24;

// The soft limit is raised as far as it may be; below the need the run
// ends at once with a line that says so.
bool enoughDescriptors(QString& error)
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kDescriptors)
        return true;
    const rlim_t wanted = limit.rlim_max == RLIM_INFINITY ? kDescriptors : qMin(limit.rlim_max, kDescriptors);
    if (wanted > limit.rlim_cur) {
        limit.rlim_cur = wanted;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur >= kDescriptors)
        return true;
    error = QCoreApplication::translate("CSurfaceInfo", "too few file descriptors: %1 may be open, a run needs %2 (ulimit -n)")
                .arg(limit.rlim_cur)
                .arg(kDescriptors);
    return false;
}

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
    QString error;
    if (!enoughDescriptors(error)) {
        QTextStream err(stderr);
        CToolCommandLine::printError(err, error);
        return 1;
    }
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
        CToolCommandLine::printError(err, info.errorString());
        if (!info.usage().isEmpty())
            err << info.usage() << '\n';
        return 1;
    }
    return info.run(CCancelSignals::install());
}
