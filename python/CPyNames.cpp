#include "CPyNames.h"

#include "CPyKeys.h"
#include "CPyQtCore.h"
#include "CSurface.h"
#include "PyText.h"

#include <pybind11/stl.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

#include <optional>

#include <dlfcn.h>

namespace py = pybind11;

namespace {

template <typename E>
py::dict namesOf(int count, QString (*key)(E), QString (*name)(E))
{
    py::dict dict;
    for (int value = 0; value < count; ++value)
        dict[toPython(key(E(value)))] = toPython(name(E(value)));
    return dict;
}

py::dict currentNames()
{
    py::dict names;
    names["classes"] = namesOf(CPyKeys::kClassCount, &CSurface::classKey, &CSurface::className);
    names["way_types"] = namesOf(CPyKeys::kWayTypeCount, &CSurface::wayTypeKey, &CSurface::wayTypeName);
    names["labels"] = namesOf(CPyKeys::kLabelCount, &CSurface::labelKey, &CSurface::labelName);
    return names;
}

} // namespace

QString CPyNames::cataloguesFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&CPyNames::cataloguesFolder), &info) || !info.dli_fname)
        return QString();
    return QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath()
                           + QStringLiteral("/" BRV_TRANSLATIONS_FROM_MODULE));
}

py::dict CPyNames::names(const QString& language)
{
    // The catalogue is installed only while the names are asked for (a
    // translator leaves Qt's list as it is destroyed): a host's own
    // translations stay as they were before and after. The GIL, held
    // throughout, keeps two threads from installing theirs at once.
    CPyQtCore::ensure();
    QTranslator translator;
    const QLocale locale = language.isEmpty() ? QLocale() : QLocale(language);
    if (translator.load(locale, QStringLiteral("brv_surface_python"), QStringLiteral("_"), cataloguesFolder()))
        QCoreApplication::installTranslator(&translator);
    return currentNames();
}

void CPyNames::define(py::module_& module)
{
    module.def(
        "names", [](const std::optional<std::string>& lang) { return names(lang ? QString::fromStdString(*lang) : QString()); },
        py::arg("lang") = py::none(), R"doc(
The display names of the surface classes, way types and labels in a
language ("de", "fr_CH", ...; None: the system locale's): a dict with
"classes", "way_types" and "labels", each a dict of English key to name.
A language without a catalogue gives the English names.
)doc");
}
