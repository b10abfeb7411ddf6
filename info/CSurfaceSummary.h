#ifndef CSURFACESUMMARY_H
#define CSURFACESUMMARY_H

#include "CSurface.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

class CSurfaceDbTables;
class QTextStream;

// What a surface database holds, as one table: its metadata, its counts and
// how the length of its ways divides among surface classes and way types.
class CSurfaceSummary
{
    Q_DECLARE_TR_FUNCTIONS(CSurfaceSummary)

public:
    // Walks every stored segment once; the database stays on disk.
    bool collect(CSurfaceDbTables& db);
    void print(QTextStream& out) const;
    // The same figures as one JSON object on one line: lengths in km and
    // shares in percent unrounded, the area as its four edges in degrees.
    void printJson(QTextStream& out) const;
    QString errorString() const { return error; }

    // Columns padded to their widest cell (the first at least keyWidth);
    // numbers, all columns but the first, aligned on the right.
    static void printTable(QTextStream& out, const QList<QStringList>& rows, qsizetype keyWidth = 0);

private:
    static QString lengthName(qsizetype slot, qsizetype named, bool byClass);
    // The same in English, for the JSON summary.
    static QString lengthKey(qsizetype slot, qsizetype named, bool byClass);
    // Class and way type values run from 0 to these counts - 1; one slot more
    // takes the chunks whose tag has no row, so no length goes unreported.
    static constexpr int kClasses = 4;
    static constexpr int kWayTypes = 8;

    QList<QStringList> metaRows() const;
    QList<QStringList> lengthRows(const QString& heading, const QList<double>& lengths, bool byClass) const;

    QString error;
    QHash<QString, QString> meta;
    QString region, source, timestamp, built, area;
    QDateTime osmTime, builtTime;
    QRectF box;
    qint64 chunks = 0, ways = 0, tagCombinations = 0;
    QList<double> classLength = QList<double>(kClasses + 1, 0.0);
    QList<double> wayTypeLength = QList<double>(kWayTypes + 1, 0.0);
    double totalLength = 0.0;
};

#endif // CSURFACESUMMARY_H
