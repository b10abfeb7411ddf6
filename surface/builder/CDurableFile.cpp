/*
 * Swaps a finished file in through one CDurableReplace: backup first, then placement, after which
 * the backup is dropped or, on failure, put back.
 */
#include "CDurableFile.h"

#include "CDurableReplace.h"
#include "CEchoedText.h"

#include <cerrno>

bool CDurableFile::replace(const QString& tmp, const QString& target, QString& error)
{
    CDurableReplace step(target);
    if (!step.keepBackup()) {
        error = tr("Failed to replace %1. Is it in use?").arg(CEchoedText::of(target));
        return false;
    }
    if (step.place(tmp)) {
        step.dropBackup();
        return true;
    }
    // Taken before putBack(), whose own calls may overwrite errno.
    const QString cause = qt_error_string(errno);
    step.putBack();
    error = tr("Failed to write %1: %2").arg(CEchoedText::of(target), cause);
    return false;
}
