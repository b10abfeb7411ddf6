#include "COutputFiles.h"

#include "CEchoedText.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 16;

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
bool isOtherThanFile(const QString& path)
{
    struct stat node;
    return ::stat(QFile::encodeName(path).constData(), &node) == 0 && !S_ISREG(node.st_mode);
}

// A fresh name beside the file, so that a rename stays on one file system.
QString besides(const QString& path, const char* infix)
{
    return path + QLatin1String(infix)
           + QStringLiteral("%1").arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'));
}

QString systemError()
{
    return qt_error_string(errno);
}

bool rename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A second link keeps the old file whole at its name until the new one
// takes it in one rename; where links are not to be had, the old file
// moves aside. RENAME_NOREPLACE: a backup never replaces another file.
bool keepAside(const QString& final, QString& backup, bool& linked)
{
    const QByteArray from = QFile::encodeName(final);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        backup = besides(final, ".brv-old-");
        const QByteArray to = QFile::encodeName(backup);
        linked = ::link(from.constData(), to.constData()) == 0;
        if (linked)
            return true;
        if (errno == EEXIST)
            continue;
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    backup.clear();
    return false;
}

} // namespace

COutputFiles::~COutputFiles()
{
    removeAll();
}

QIODevice* COutputFiles::create(const QString& target)
{
    const QString final = followLinks(target);
    if (isOtherThanFile(final)) {
        error = tr("%1 is not a regular file; it is left as it is").arg(CEchoedText::of(target));
        return nullptr;
    }
    struct stat old;
    const bool exists = ::stat(QFile::encodeName(final).constData(), &old) == 0;
    auto file = std::make_unique<COutputFile>();
    // O_EXCL never opens a file that someone else made meanwhile.
    bool created = false;
    for (int attempt = 0; attempt < kNameAttempts && !created; ++attempt) {
        created = file->create(besides(final, "."), 0666);
        if (!created && errno != EEXIST)
            break;
    }
    if (!created) {
        error = tr("Failed to write %1: %2").arg(CEchoedText::of(target), systemError());
        return nullptr;
    }
    files.push_back({target, final, std::move(file), QString(), false, false});
    if (exists && !files.back().file->setMode(old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO))) {
        error = tr("Failed to write %1: %2").arg(CEchoedText::of(target), files.back().file->errorString());
        return nullptr;
    }
    return files.back().file.get();
}

bool COutputFiles::write(const QString& target, const QByteArray& data)
{
    QIODevice* file = create(target);
    if (!file)
        return false;
    if (file->write(data) != data.size()) {
        error = tr("Failed to write %1: %2").arg(CEchoedText::of(target), file->errorString());
        return false;
    }
    return true;
}

bool COutputFiles::commit()
{
    for (file_t& f : files) {
        if (!f.file->finish()) {
            error = tr("Failed to write %1: %2").arg(CEchoedText::of(f.target), f.file->errorString());
            removeAll();
            return false;
        }
    }
    // Checked once more: the node may have changed while the files were
    // written, and a rename would replace whatever is there now.
    for (const file_t& f : files) {
        if (isOtherThanFile(f.final)) {
            error = tr("%1 is not a regular file; it is left as it is").arg(CEchoedText::of(f.target));
            removeAll();
            return false;
        }
    }
    for (file_t& f : files) {
        if (!place(f)) {
            putBack();
            removeAll();
            return false;
        }
    }
    for (const file_t& f : files) {
        if (!f.backup.isEmpty())
            QFile::remove(f.backup);
    }
    files.clear();
    return true;
}

bool COutputFiles::place(file_t& f)
{
    if (QFileInfo::exists(f.final) && !keepAside(f.final, f.backup, f.linked)) {
        error = tr("Failed to write %1: %2").arg(CEchoedText::of(f.target), systemError());
        return false;
    }
    if (!rename(f.file->fileName(), f.final)) {
        error = tr("Failed to write %1: %2").arg(CEchoedText::of(f.target), systemError());
        return false;
    }
    f.placed = true;
    return true;
}

// Every target as it was before the commit: its backup back at its name, or
// the new file gone where there was none.
void COutputFiles::putBack()
{
    for (file_t& f : files) {
        if (f.backup.isEmpty()) {
            if (f.placed)
                QFile::remove(f.final);
        } else if (f.linked && !f.placed) {
            QFile::remove(f.backup);
        } else if (!rename(f.backup, f.final)) {
            error += QLatin1Char(' ')
                     + tr("%1 could not be put back: %2; its earlier contents are in %3")
                           .arg(CEchoedText::of(f.target), systemError(), CEchoedText::of(f.backup));
        }
        f.backup.clear();
    }
}

void COutputFiles::removeAll()
{
    for (file_t& f : files) {
        if (!f.placed)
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
