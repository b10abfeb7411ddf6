#include "COutputFiles.h"

#include "CEchoedText.h"

#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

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
bool isOtherThanFile(const QString& path)
{
    struct stat node;
    return ::stat(QFile::encodeName(path).constData(), &node) == 0 && !S_ISREG(node.st_mode);
}

QString systemError()
{
    return qt_error_string(errno);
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
    if (!file->createBeside(final, 0666)) {
        error = tr("Failed to write %1: %2").arg(CEchoedText::of(target), systemError());
        return nullptr;
    }
    files.push_back({target, final, std::move(file), CDurableReplace(final)});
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

bool COutputFiles::remove(const QString& target)
{
    const QString final = followLinks(target);
    if (isOtherThanFile(final)) {
        error = tr("%1 is not a regular file; it is left as it is").arg(CEchoedText::of(target));
        return false;
    }
    files.push_back({target, final, nullptr, CDurableReplace(final)});
    return true;
}

bool COutputFiles::commit()
{
    for (file_t& f : files) {
        if (f.file && !f.file->finish()) {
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
    for (file_t& f : files)
        f.step.dropBackup();
    files.clear();
    return true;
}

bool COutputFiles::place(file_t& f)
{
    if (!f.step.keepBackup() || !(f.file ? f.step.place(f.file->fileName()) : f.step.removeTarget())) {
        error = tr("Failed to write %1: %2").arg(CEchoedText::of(f.target), systemError());
        return false;
    }
    return true;
}

// Every target as it was before the commit: its backup back at its name, or
// the new file gone where there was none.
void COutputFiles::putBack()
{
    for (file_t& f : files) {
        if (!f.step.putBack()) {
            error += QLatin1Char(' ')
                     + tr("%1 could not be put back: %2; its earlier contents are in %3")
                           .arg(CEchoedText::of(f.target), systemError(), CEchoedText::of(f.step.backup()));
        }
    }
}

void COutputFiles::removeAll()
{
    for (file_t& f : files) {
        if (f.file && !f.step.placed())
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
