/*
 * Takes two readings, the system's from /proc/meminfo and the process's as its address-space limit
 * less its current VmSize, and returns the smaller. A reading that fails is empty rather than
 * zero, so the other one then decides alone.
 */
#include "CMemoryBudget.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <limits>

#include <sys/resource.h>

namespace {

// The value of "Key:   1234 kB" in a /proc file, in bytes.
std::optional<qint64> procField(const char* path, QByteArrayView key)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The colon test keeps a longer key with the same beginning from matching.
        if (line.startsWith(key) && line.size() > key.size() && line[key.size()] == ':') {
            bool ok = false;
            // "VmSize:   1234 kB" is cut to "1234", which gives 1263616 bytes.
            const qint64 kilobytes = line.mid(key.size() + 1).trimmed().split(' ').first().toLongLong(&ok);
            return ok ? std::optional<qint64>(kilobytes * 1024) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<qint64> addressSpaceLeft()
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return std::nullopt;
    }
    const std::optional<qint64> used = procField("/proc/self/status", "VmSize");
    if (!used) {
        return std::nullopt;
    }
    // The unsigned limit is capped before the cast, which could otherwise turn it negative. Usage
    // above the limit counts as no room: 1000 less 1200 gives 0, not -200.
    return std::max<qint64>(qint64(std::min<rlim_t>(limit.rlim_cur, rlim_t(std::numeric_limits<qint64>::max()))) - *used, 0);
}

} // namespace

std::optional<qint64> CMemoryBudget::available()
{
    const std::optional<qint64> system = procField("/proc/meminfo", "MemAvailable");
    const std::optional<qint64> process = addressSpaceLeft();
    if (system && process) {
        return std::min(*system, *process);
    }
    return system ? system : process;
}
