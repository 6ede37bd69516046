#include "app/WorkingFolder.h"

#include "platform/Dialogs.h"
#include "platform/FolderLock.h"

#include <cstdio>

namespace {

const QString Title = QStringLiteral("Brevant Log");

// Told on the terminal too: a copy started from a script leaves its reason in the output.
void tell(Dialogs& dialogs, const QString& text, const QString& folder)
{
    std::fprintf(stderr, "%s (%s)\n", qPrintable(text), qPrintable(folder));
    dialogs.messageBox(text, Title, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

} // namespace

bool takeWorkingFolder(FolderLock& lock, const QString& folder, Dialogs& dialogs)
{
    switch (lock.take(folder)) {
    case FolderLock::Result::Taken:
        return true;
    case FolderLock::Result::HeldByAnother:
        // A second copy on the same folder would rewrite log.txt from what it read before
        // the first copy's contacts.
        tell(dialogs, QStringLiteral("Another copy of Brevant Log is already running in this folder."), folder);
        return false;
    case FolderLock::Result::Unavailable:
        tell(dialogs,
             QStringLiteral("Brevant Log cannot lock its working folder: %1. If a second copy of the program is "
                            "started in this folder, nothing stops it, and the two would overwrite each other's "
                            "log. Run only one copy here.")
                 .arg(lock.failure()),
             folder);
        return true;
    }
    return true;
}
