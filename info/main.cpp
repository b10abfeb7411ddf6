#include "CSurfaceInfo.h"
#include "CToolTranslations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <atomic>
#include <cstring>
#include <memory>

#include <signal.h>
#include <sys/resource.h>

namespace {

constexpr int kCancelSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the run at its checks; a signal handler may only store into it.
std::atomic<bool> canceled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The first signal asks the run to stop and clean up; it puts the default
// action back, so that a second one ends the process at once.
extern "C" void onCancelSignal(int)
{
    canceled.store(true, std::memory_order_release);
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (const int signal : kCancelSignals)
        ::sigaction(signal, &action, nullptr);
}

void cancelOnSignals()
{
    struct sigaction action = {};
    action.sa_handler = onCancelSignal;
    action.sa_flags = SA_RESTART;
    // Blocked while the handler runs, so that a second signal meets the default action.
    sigemptyset(&action.sa_mask);
    for (const int signal : kCancelSignals)
        sigaddset(&action.sa_mask, signal);
    // A signal ignored from the start stays ignored: nohup's hang-up, and the
    // interrupt of a job a script put in the background.
    for (const int signal : kCancelSignals) {
        struct sigaction old = {};
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
    // Past a file-size limit a write fails with "File too large", which the
    // run reports and cleans up after, instead of the process ending.
    ::signal(SIGXFSZ, SIG_IGN);
}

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
        CSurfaceInfo::printError(err, error);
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
        CSurfaceInfo::printError(err, info.errorString());
        if (!info.usage().isEmpty())
            err << info.usage() << '\n';
        return 1;
    }
    cancelOnSignals();
    return info.run(&canceled);
}
