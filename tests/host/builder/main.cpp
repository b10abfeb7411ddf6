// A host of the installed builder: reads the header of an extract with the
// PBF reader, builds its database and reads it back with the reader. Exit
// status 0 when the database holds what the builder says it wrote.
#include <CPbfReader.h>
#include <CSurfaceDb.h>
#include <CSurfaceDbBuilder.h>

#include <QCoreApplication>
#include <QList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: surface_builder_host EXTRACT NEW-DATABASE-FILE\n");
        return 2;
    }

    CPbfReader extract(QString::fromLocal8Bit(argv[1]));
    if (!extract.open()) {
        std::fprintf(stderr, "the extract does not open\n");
        return 1;
    }

    CSurfaceDbBuilder::options_t options;
    options.source = QString::fromLocal8Bit(argv[1]);
    options.target = QString::fromLocal8Bit(argv[2]);
    options.name = QStringLiteral("Host");
    CSurfaceDbBuilder builder(options);
    if (!builder.build(nullptr, nullptr)) {
        std::fprintf(stderr, "%s\n", qPrintable(builder.error));
        return 1;
    }

    CSurfaceDb db(options.target);
    if (!db.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.errorString()));
        return 1;
    }
    const QRectF box = db.boundingBox();
    QList<CSurfaceDb::chunk_t> chunks;
    if (!db.query(box.top(), box.bottom(), box.left(), box.right(), chunks))
        return 1;
    std::printf("%lld ways, %lld chunks written; %lld chunks in %s\n", builder.waysWritten, builder.chunksWritten, qlonglong(chunks.size()),
                qPrintable(CSurfaceDb::areaText(box)));
    return builder.chunksWritten > 0 && db.chunkCount() == builder.chunksWritten && chunks.size() == builder.chunksWritten ? 0 : 1;
}
