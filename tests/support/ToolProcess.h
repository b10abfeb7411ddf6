#ifndef TOOLPROCESS_H
#define TOOLPROCESS_H

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// A tool, or a tool the tests take as a witness, run as a process of its
// own: arguments in; the exit code, standard output and standard error out.
namespace ToolProcess {

struct result_t
{
    int status = -1; // the exit code; -1 when it did not start, did not end in time or crashed
    QByteArray out;
    QByteArray err;

    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

struct setup_t
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString workingDirectory; // empty: the test's own
    int timeoutMs = 300000;
    std::function<void()> inChild; // run in the child before the program starts, as a shell's ulimit would
};

// Standard input is closed, so that a program that reads it ends.
result_t run(const QString& program, const QStringList& arguments, const setup_t& setup = {});
// The same in another environment.
result_t run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment);

// The environment of a run without any desktop session: no runtime
// directory, no display, no platform chosen.
QProcessEnvironment withoutSession();

} // namespace ToolProcess

#endif // TOOLPROCESS_H
