#ifndef CRTREEPACKER_H
#define CRTREEPACKER_H

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QtGlobal>

class QSqlDatabase;

// Writes a whole two-dimensional SQLite R-tree at once, straight into the
// module's storage tables, instead of one insert per row through the virtual
// table: an insert rewrites whole node blobs and reorganises the tree, which
// makes it the most expensive part of a build.
//
// Boxes are collected with add() and written with write() after the virtual
// table has been created and before anything else touched it. The result is
// indistinguishable to SQLite from a tree built by inserts: every box is the
// same rounded float box the module would store, and rtreecheck() accepts it.
// Only the shape of the tree differs: a packed tree of full nodes, tiled by
// the boxes' centres. The SQLite in use must have its JSON functions (built
// in since 3.38).
class CRtreePacker
{
    Q_DECLARE_TR_FUNCTIONS(CRtreePacker)

public:
    // Keeps the box rounded outward to floats, as the R-tree module does, so
    // the coordinates it stores are bit-identical to those of an insert.
    void add(qint64 id, double minLat, double maxLat, double minLon, double maxLon);

    // Writes all boxes into the tree `table` of `db`, whose root must still be
    // the empty node created with the table. Runs inside the caller's open
    // transaction and starts none, so a failure leaves the rollback to the
    // caller. Without boxes the empty tree stays as it is. Running out of
    // memory, its own or SQLite's, throws std::bad_alloc for the builder to
    // end the build with.
    bool write(QSqlDatabase& db, const QString& table, QString& error) const;

    qsizetype size() const;

    // One entry of a node: a row id on a leaf, a child node number above,
    // with the bounds as the module stores them.
    struct entry_t
    {
        qint64 id;
        float minLat;
        float maxLat;
        float minLon;
        float maxLon;
    };

    // Memory a box takes until write().
    static constexpr qsizetype kBytesPerBox = 4 * sizeof(float);

private:
    // A box's bounds alone. Its id comes from the run of consecutive ids it
    // belongs to: the chunk ids of a build are one such run, so that the ids
    // cost nothing instead of a third of the boxes' memory.
    struct box_t
    {
        float minLat;
        float maxLat;
        float minLon;
        float maxLon;
    };
    // The boxes from `start` on have the ids firstId, firstId + 1, ...
    // until the next run's start.
    struct idRun_t
    {
        qsizetype start;
        qint64 firstId;
    };

    qint64 idOf(qsizetype index) const;

    QList<box_t> boxes;
    QList<idRun_t> idRuns;
};

#endif // CRTREEPACKER_H
