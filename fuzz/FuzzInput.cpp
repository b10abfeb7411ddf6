/*
 * Puts an input's bytes into a temporary file named by process id and suffix, and aborts when that
 * fails or a caller reports a violation.
 */
#include "FuzzInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string inputPath;

void removeInput()
{
    std::remove(inputPath.c_str());
}

} // namespace

QString writeFuzzInput(const char* suffix, const uint8_t* data, size_t size)
{
    const QString path = QDir::temp().filePath(
        QStringLiteral("brv-fuzz-%1.%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(suffix)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        std::abort();
    }
    // True on the first call only, so the handler is registered once; callers must keep to one
    // suffix, as only this first path gets removed.
    if (inputPath.empty()) {
        inputPath = QFile::encodeName(path).toStdString();
        std::atexit(removeInput);
    }
    return path;
}

void fuzzViolation(const char* what)
{
    std::fprintf(stderr, "interface violation: %s\n", what);
    // abort runs no atexit handlers, so removeInput is skipped here.
    std::abort();
}
