// The working folder taken at start: a copy that finds another running there is told so and
// ends; a folder that offers no lock is told once, and the copy runs on.

#include "app/WorkingFolder.h"
#include "core/QStringPrinter.h"
#include "platform/FolderLock.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString lockFileIn(const QTemporaryDir& dir) { return QDir(dir.path()).filePath(FolderLock::FileName); }

TEST(WorkingFolder, AFreeFolderIsTakenWithoutAWord)
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    FolderLock lock;
    EXPECT_TRUE(takeWorkingFolder(lock, dir.path(), dialogs));
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(dialogs.shown.empty());

    ScriptedDialogs secondCopys;
    FolderLock second;
    EXPECT_FALSE(takeWorkingFolder(second, dir.path(), secondCopys));
    ASSERT_EQ(secondCopys.shown.size(), 1u);
    EXPECT_EQ(secondCopys.shown[0].text, "Another copy of Brevant Log is already running in this folder.");
}

// A folder whose lock file is a link offers no lock: the copy runs, and says once, in plain
// words, that a second copy started there cannot be kept out.
TEST(WorkingFolder, AFolderOfferingNoLockIsToldOnceAndTheRunGoesOn)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(QDir(elsewhere.path()).filePath(QStringLiteral("x")), lockFileIn(dir)));
    ScriptedDialogs dialogs;
    FolderLock lock;
    EXPECT_TRUE(takeWorkingFolder(lock, dir.path(), dialogs));
    EXPECT_FALSE(lock.held());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const auto& told = dialogs.shown[0];
    EXPECT_EQ(told.title, "Brevant Log");
    EXPECT_EQ(told.buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(told.text,
              "Brevant Log cannot lock its working folder: its lock file .brevant.lock is a link. If a second copy "
              "of the program is started in this folder, nothing stops it, and the two would overwrite each "
              "other's log. Run only one copy here.");
}

} // namespace
