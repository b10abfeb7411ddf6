#ifndef CSQLITEFILEERROR_H
#define CSQLITEFILEERROR_H

#include <QCoreApplication>
#include <QString>

#include <optional>

class QSqlDatabase;
class QSqlError;
struct sqlite3;

// What a failed SQLite call tells the user when the database file itself
// failed: the disk full, a file-size limit, an I/O error, no descriptor left
// to open it. SQLite's own texts ("disk I/O error", "unable to open database
// file") name neither the file nor the cause; these name both, the cause as
// the system words it.
class CSqliteFileError
{
    Q_DECLARE_TR_FUNCTIONS(CSqliteFileError)
public:
    // The message for result `code` of a call on `connection`, whose
    // database is `path`; empty when the failure is not one of the file.
    static std::optional<QString> of(sqlite3* connection, int code, const QString& path);
    // The same for a failure the Qt driver reported on `db`.
    static std::optional<QString> of(const QSqlError& error, const QSqlDatabase& db);

    // The SQLite handle under a connection of Qt's SQLite driver, or null.
    static sqlite3* connectionOf(const QSqlDatabase& db);
};

#endif // CSQLITEFILEERROR_H
