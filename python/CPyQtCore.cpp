#include "CPyQtCore.h"

#include <QCoreApplication>

#include <clocale>
#include <string>

void CPyQtCore::ensure()
{
    // The arguments outlive the application object, as Qt requires; the
    // object lives until the process ends, as the module does.
    static int argc = 1;
    static char name[] = "brv_surface";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    // Qt sets the C library's locale from the environment as it makes the
    // object; the interpreter's (LC_NUMERIC "C", which C extensions parse
    // numbers by) is put back.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    new QCoreApplication(argc, argv);
    std::setlocale(LC_ALL, locale.c_str());
}
