#ifndef SHAREDCACHE_H
#define SHAREDCACHE_H

#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

// What the readers of one build of a file, or the sets of one list of files,
// share in a process: one object per key, valid while the key's stamp is
// the one it was made under. A mutex guards the entries and is never held
// while an object is made or freed, so that no reader waits for another's
// SQL or for memory being given back. Internal to the reader library; not
// installed.
template <typename Shared>
class CSharedCache
{
public:
    using shared_p = std::shared_ptr<Shared>;

    // The object under key, when it was made under stamp; null otherwise.
    shared_p find(const QString& key, const QString& stamp) const
    {
        const QMutexLocker lock(&mutex);
        const auto entry = entries.constFind(key);
        return entry != entries.constEnd() && entry->first == stamp ? entry->second : shared_p();
    }

    // The object under key and stamp: the one already there, or made, which
    // then replaces an object of another stamp. Another reader may have put
    // one there meanwhile, while made was being made; the first one stays.
    shared_p adopt(const QString& key, QString stamp, shared_p made)
    {
        // Declared before the lock, so that a dropped object is freed after it.
        shared_p dropped;
        const QMutexLocker lock(&mutex);
        auto& entry = entries[key];
        if (entry.first == stamp && entry.second) {
            dropped = std::move(made);
            return entry.second;
        }
        dropped = std::exchange(entry.second, made);
        // Moved, so that no text of the entry is shared with a reader that
        // lets go of it after the lock.
        entry.first = std::move(stamp);
        return made;
    }

    // Forgets every entry whose key keep does not want.
    void release(const std::function<bool(const QString& key)>& keep)
    {
        // Declared before the lock, so that released objects are freed after it.
        QList<shared_p> released;
        const QMutexLocker lock(&mutex);
        for (auto entry = entries.begin(); entry != entries.end();) {
            if (keep(entry.key())) {
                ++entry;
                continue;
            }
            released.append(std::move(entry->second));
            entry = entries.erase(entry);
        }
    }

    qint64 size() const
    {
        const QMutexLocker lock(&mutex);
        return entries.size();
    }

    // The object under key, whatever its stamp; for tests.
    shared_p peek(const QString& key) const
    {
        const QMutexLocker lock(&mutex);
        return entries.value(key).second;
    }

private:
    mutable QMutex mutex;
    // key -> (stamp, object)
    QHash<QString, QPair<QString, shared_p>> entries;
};

#endif // SHAREDCACHE_H
