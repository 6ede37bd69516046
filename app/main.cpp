#include "app/App.h"
#include "app/EndSignals.h"
#include "app/WorkingFolder.h"
#include "core/forms/CaptionStyle.h"
#include "platform/DiskFile.h"
#include "platform/FolderLock.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <csignal>

int main(int argc, char* argv[])
{
    // Before any thread starts (the application object may start some, the file writer is
    // one): the mask that new files take is read once, here.
    DiskFile::learnCreationMask();
    // A write past the file-size limit then fails like one on a full disk, and is reported,
    // instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevant Log"));
    QApplication::setOrganizationName(QStringLiteral("Vexol_Software"));
    QApplication::setStyle(new CaptionStyle);
    // The working folder is the current one; held until the program ends.
    FolderLock folderLock;
    {
        QtDialogs dialogs;
        if (!takeWorkingFolder(folderLock, QDir::currentPath(), dialogs))
            return 1;
    }
    App app(Services::real());
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::received, &app, &App::endOnSignal);
    app.start();
    // The start-up can already have ended the run (its setup window closed without "Done").
    if (app.quitRequested())
        return 0;
    return QApplication::exec();
}
