#include "COutputFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Links are followed as far as they lead, also to a file that does not
// exist yet; a loop of links stays as it is and fails when opened.
QString followLinks(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 64 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// A device, a FIFO or a directory at the name is never replaced.
bool isOtherThanFile(const QFileInfo& info)
{
    return info.exists() && !info.isFile();
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

COutputFiles::~COutputFiles()
{
    removeAll();
}

QFile* COutputFiles::create(const QString& target)
{
    const QString final = followLinks(target);
    const QFileInfo info(final);
    if (isOtherThanFile(info)) {
        error = tr("%1 is not a regular file; it is left as it is").arg(target);
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    // A fresh name beside the target, so that the rename stays on one file
    // system; NewOnly never opens a file that someone else made meanwhile.
    for (int attempt = 0; attempt < 16; ++attempt) {
        file->setFileName(final + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0')));
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly) || !QFileInfo::exists(file->fileName()))
            break;
    }
    if (!file->isOpen()) {
        error = tr("cannot write %1: %2").arg(target, file->errorString());
        return nullptr;
    }
    if (info.exists())
        file->setPermissions(info.permissions());
    files.push_back({target, final, std::move(file)});
    return files.back().file.get();
}

bool COutputFiles::write(const QString& target, const QByteArray& data)
{
    QFile* file = create(target);
    if (!file)
        return false;
    if (file->write(data) != data.size()) {
        error = tr("cannot write %1: %2").arg(target, file->errorString());
        return false;
    }
    return true;
}

bool COutputFiles::commit()
{
    for (file_t& f : files) {
        if (!f.file->flush() || ::fsync(f.file->handle()) != 0) {
            error =
                tr("cannot write %1: %2").arg(f.target, f.file->error() != QFileDevice::NoError ? f.file->errorString() : systemError());
            removeAll();
            return false;
        }
        f.file->close();
    }
    // Checked once more: the node may have changed while the files were
    // written, and a rename would replace whatever is there now.
    for (const file_t& f : files) {
        if (isOtherThanFile(QFileInfo(f.final))) {
            error = tr("%1 is not a regular file; it is left as it is").arg(f.target);
            removeAll();
            return false;
        }
    }
    while (!files.empty()) {
        const file_t& f = files.front();
        if (std::rename(QFile::encodeName(f.file->fileName()).constData(), QFile::encodeName(f.final).constData()) != 0) {
            error = tr("cannot write %1: %2").arg(f.target, systemError());
            removeAll();
            return false;
        }
        files.erase(files.begin());
    }
    return true;
}

void COutputFiles::removeAll()
{
    for (file_t& f : files) {
        f.file->close();
        f.file->remove();
    }
    files.clear();
}

bool COutputFiles::sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    const QString pa = fa.exists() ? fa.canonicalFilePath() : fa.absoluteFilePath();
    const QString pb = fb.exists() ? fb.canonicalFilePath() : fb.absoluteFilePath();
    return pa == pb;
}
