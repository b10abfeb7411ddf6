#include "CPyQtCore.h"

#include <QCoreApplication>

void CPyQtCore::ensure()
{
    // The arguments outlive the application object, as Qt requires; the
    // object lives until the process ends, as the module does.
    static int argc = 1;
    static char name[] = "brv_surface";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}
