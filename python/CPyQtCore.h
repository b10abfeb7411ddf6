#ifndef CPYQTCORE_H
#define CPYQTCORE_H

// The Qt core application object the module needs where a host has none:
// catalogues are installed only into an application object. A host with
// its own (a Qt application in Python) keeps it; the module then makes
// none.
class CPyQtCore
{
public:
    CPyQtCore() = delete;

    // Makes the application object once, unless one exists.
    static void ensure();
};

#endif // CPYQTCORE_H
