#ifndef SKIPUNLESSCI_H
#define SKIPUNLESSCI_H

// A case that needs something from outside the project (a tool such as
// osmium or ogrinfo, a traceable process) skips where it is missing. Under
// continuous integration, where the environment variable CI is set, that
// skip would hide a case that never ran, so the case fails instead. Every
// such case goes through here; missing test data is never a reason to skip.

#include <QByteArray>
#include <QTest>
#include <QtGlobal>

#define BRV_SKIP_UNLESS_CI(reason)                                                                                                         \
    do {                                                                                                                                   \
        const QByteArray brvSkipReason(reason);                                                                                            \
        if (qEnvironmentVariableIsSet("CI"))                                                                                               \
            QFAIL(("CI is set, so this case may not skip: " + brvSkipReason).constData());                                                 \
        QSKIP(brvSkipReason.constData());                                                                                                  \
    } while (false)

#endif // SKIPUNLESSCI_H
