#ifndef CMEMORYBUDGET_H
#define CMEMORYBUDGET_H

#include <QtGlobal>

#include <optional>

// How much more memory this process can get: the smaller of what the
// system reports available (MemAvailable: free memory and the caches it can
// drop, without swap) and, when the process has an address-space limit, the
// room left under it.
class CMemoryBudget
{
public:
    // Bytes; empty when neither figure can be read.
    static std::optional<qint64> available();
};

#endif // CMEMORYBUDGET_H
