#ifndef PYTEXT_H
#define PYTEXT_H

#include <pybind11/pybind11.h>

#include <QString>

// Texts between Qt and Python, both Unicode, through UTF-8.

inline pybind11::str toPython(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return pybind11::str(utf8.constData(), std::size_t(utf8.size()));
}

inline QString toQString(const pybind11::handle& text)
{
    return QString::fromStdString(pybind11::cast<std::string>(text));
}

// A path as os.fspath gives it (str, bytes or an os.PathLike), decoded as
// Python decodes file names.
inline QString toPath(const pybind11::handle& path)
{
    return toQString(pybind11::module_::import("os").attr("fsdecode")(path));
}

#endif // PYTEXT_H
