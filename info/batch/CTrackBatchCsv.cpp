/*
 * Writes batch rows to a device as CSV lines, under a header taken from the keys of the first row.
 * add() is called for each row and finish() once after them; a failed write is remembered, so the
 * result of finish() covers all lines.
 */
#include "CTrackBatchCsv.h"

#include "CTrackBatchColumns.h"

#include <QIODevice>
#include <QStringList>

#include <algorithm>

namespace {

QString csvField(const QString& text)
{
    // Quotes only where needed: a,b becomes "a,b", and a quote inside the text is doubled.
    static const QString special = QStringLiteral(",\"\n\r");
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return special.contains(c); }))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString csvValue(const QJsonValue& value)
{
    // A null is no double, and toString() gives an empty text for it, so its field stays empty.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return csvField(value.toString());
}

} // namespace

CTrackBatchCsv::CTrackBatchCsv(QIODevice& device)
    : device(device)
{}

bool CTrackBatchCsv::writeLine(const QStringList& fields)
{
    const QByteArray line = (fields.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8();
    // Once a write fell short, the && keeps later lines from the device.
    written = written && device.write(line) == line.size();
    return written;
}

bool CTrackBatchCsv::add(const CTrackBatch::row_t& row)
{
    const QList<CTrackBatchColumns::field_t> fields = CTrackBatchColumns::fields(row);
    QStringList names, values;
    for (const CTrackBatchColumns::field_t& field : fields) {
        names.append(csvField(field.first));
        values.append(csvValue(field.second));
    }
    if (!headerWritten) {
        headerWritten = true;
        writeLine(names);
    }
    return writeLine(values);
}

bool CTrackBatchCsv::finish()
{
    // A batch of no rows still names its columns.
    if (!headerWritten) {
        headerWritten = true;
        QStringList names;
        for (const CTrackBatchColumns::field_t& field : CTrackBatchColumns::fields(CTrackBatch::row_t{}))
            names.append(csvField(field.first));
        writeLine(names);
    }
    return written;
}
