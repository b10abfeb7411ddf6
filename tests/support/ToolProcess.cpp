/*
 * Runs a program to its end and hands back its exit code and output. One run() does the work; the
 * overload that takes an environment only wraps it in a setup_t and calls the other.
 */
#include "ToolProcess.h"

#include <QProcess>

namespace ToolProcess {

result_t run(const QString& program, const QStringList& arguments, const setup_t& setup)
{
    QProcess process;
    process.setProcessEnvironment(setup.environment);
    if (!setup.workingDirectory.isEmpty())
        process.setWorkingDirectory(setup.workingDirectory);
    if (setup.inChild)
        process.setChildProcessModifier(setup.inChild);
    process.start(program, arguments);
    process.closeWriteChannel();
    result_t result;
    // A failed start or a timeout returns the untouched result: status -1, no output. QProcess's
    // destructor then kills a child still running.
    if (!process.waitForFinished(setup.timeoutMs))
        return result;
    // exitCode() means nothing after a crash, hence the -1.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

result_t run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    setup_t setup;
    setup.environment = environment;
    return run(program, arguments, setup);
}

QProcessEnvironment withoutSession()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    return environment;
}

} // namespace ToolProcess
