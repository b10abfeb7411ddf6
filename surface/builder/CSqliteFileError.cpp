#include "CSqliteFileError.h"

#include "CEchoedText.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The system's error of opening `path` as SQLite opens a database, 0 when it
// opens now.
int openError(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    ::close(fd);
    return 0;
}

int systemError(sqlite3* connection, int code, const QString& path)
{
    const int saved = connection ? sqlite3_system_errno(connection) : 0;
    // The driver closes a connection it could not open, and the error goes
    // with it; opening the file once more tells the cause.
    return saved == 0 && (code & 0xff) == SQLITE_CANTOPEN ? openError(path) : saved;
}

} // namespace

std::optional<QString> CSqliteFileError::of(sqlite3* connection, int code, const QString& path)
{
    QString cause;
    switch (code & 0xff) {
    // SQLite keeps no system error for a full disk; a short write is all it saw.
    case SQLITE_FULL: cause = qt_error_string(ENOSPC); break;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: {
        const int error = systemError(connection, code, path);
        if (error == 0) {
            return std::nullopt;
        }
        cause = qt_error_string(error);
        break;
    }
    default: return std::nullopt;
    }
    return tr("Failed to write %1: %2").arg(CEchoedText::of(path), cause);
}

std::optional<QString> CSqliteFileError::of(const QSqlError& error, const QSqlDatabase& db)
{
    sqlite3* const connection = connectionOf(db);
    bool isNumber = false;
    int code = error.nativeErrorCode().toInt(&isNumber);
    // The driver leaves the code out of some errors, such as a failed
    // commit; the connection still holds it then.
    if (!isNumber && connection) {
        code = sqlite3_extended_errcode(connection);
    }
    return of(connection, code, db.databaseName());
}

sqlite3* CSqliteFileError::connectionOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        return *static_cast<sqlite3* const*>(handle.constData());
    }
    return nullptr;
}
