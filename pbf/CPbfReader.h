#ifndef CPBFREADER_H
#define CPBFREADER_H

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Reads the parts of an OSM PBF extract that a surface database needs:
// the header block, node positions and ways with their tags. Strictly
// sequential, one blob in memory at a time; never writes, keeps no index.
class CPbfReader
{
public:
    enum { eReadNodes = 1, eReadWays = 2 };

    struct header_t
    {
        bool hasBbox = false;
        double left = 0;
        double right = 0;
        double top = 0;
        double bottom = 0;
        qint64 replicationTimestamp = 0;
        QStringList requiredFeatures;
        QStringList optionalFeatures;
        QString writingProgram;
        QString source;
    };

    struct way_t
    {
        qint64 id = 0;
        QList<quint32> keys;
        QList<quint32> vals;
        QList<qint64> refs;
    };

    // Coordinates in units of 1e-7 degree.
    using node_f = std::function<void(qint64 id, int lat, int lon)>;
    using way_f = std::function<void(const way_t& way, const QList<QByteArray>& strings)>;
    // Called after every blob with the offset of the next one; false stops the pass.
    using progress_f = std::function<bool(qint64 offset)>;

    explicit CPbfReader(const QString& path);
    ~CPbfReader();
    CPbfReader(const CPbfReader&) = delete;
    CPbfReader& operator=(const CPbfReader&) = delete;

    // Opens the file and accepts its header; a refused file is closed again.
    bool open();
    bool nextBlob(QByteArray& type, QByteArray& data);
    bool readData(int what, const node_f& onNode, const way_f& onWay, const progress_f& progress);

    static bool inflate(QByteArrayView compressed, long long rawSize, QByteArray& out);
    // The two block parsers raise std::exception-derived decoding failures;
    // open() and readData() turn them into the error text.
    static void parseHeaderBlock(const QByteArray& block, header_t& header);
    static bool parsePrimitiveBlock(const QByteArray& block, int what, const node_f& onNode, const way_f& onWay);

    QFile file;
    QString error;
    header_t header;
    qint64 dataOffset = 0;
};

#endif // CPBFREADER_H
