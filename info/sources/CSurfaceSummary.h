#ifndef CSURFACESUMMARY_H
#define CSURFACESUMMARY_H

#include "CChunkRows.h"
#include "CSurface.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>

class CSurfaceDbTables;
class QTextStream;

// What a surface database holds, as one table: its metadata, its counts and
// how the length of its ways divides among surface classes and way types.
// The totals of several databases read as one are a table of the same kind,
// whose first lines are the number of databases and the counts of the whole.
class CSurfaceSummary
{
    Q_DECLARE_TR_FUNCTIONS(CSurfaceSummary)

public:
    // Walks every stored segment once; the database stays on disk.
    bool collect(CSurfaceDbTables& db);
    // The parts of collect, for databases read side by side: what meta and
    // tags say, then the length of each chunk.
    bool readHeader(CSurfaceDbTables& db);
    static double lengthOf(const CChunkRows::row_t& row); // metres
    // The classification of a tag id of the database read; null without a row.
    const CSurface::info_t* infoOf(qint32 tag) const;
    void addLength(double metres, const CSurface::info_t* info);
    // Names the file in the table of one database of several.
    void setFile(const QString& path) { file = path; }
    // Makes this the totals of databases files; the lengths are added as
    // above.
    void setTotals(int databases, const QRectF& area, qint64 chunkCount, qint64 wayCount, qint64 combinations);

    void print(QTextStream& out) const;
    // The same figures as one JSON object on one line: lengths in km and
    // shares in percent unrounded, the area as its four edges in degrees.
    void printJson(QTextStream& out) const;
    QJsonObject toJson() const;
    QString errorString() const { return error; }

    // Columns padded to their widest cell (the first at least keyWidth);
    // numbers, all columns but the first, aligned on the right.
    static void printTable(QTextStream& out, const QList<QStringList>& rows, qsizetype keyWidth = 0);
    // The numbers of the tables, with the decimal point of the user's locale
    // (the machine outputs keep C's) and, so that no grouping is taken for a
    // decimal point, no digits grouped: kilometres to the metre, a share in
    // percent to a tenth ("-" of no total), a count, a setting as given.
    static QString kmText(double metres);
    static QString shareText(double part, double total);
    static QString countText(qint64 count);
    static QString numberText(double value);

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
    QString file;
    int databases = 0; // the totals of this many
    QHash<int, CSurface::info_t> infoByTag;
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
