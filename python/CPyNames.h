#ifndef CPYNAMES_H
#define CPYNAMES_H

#include <pybind11/pybind11.h>

#include <QString>

// brv_surface.names(): the display names of the surface classes, way types
// and labels in a language, from the module's compiled catalogue (which
// holds the reader's texts), found relative to the module's own file as it
// lies installed or in the build tree.
class CPyNames
{
public:
    CPyNames() = delete;

    static void define(pybind11::module_& module);

    // The names by English key; a language without a catalogue gives the
    // English names. An empty language is that of the system's locale.
    static pybind11::dict names(const QString& language);
    static QString cataloguesFolder();
};

#endif // CPYNAMES_H
