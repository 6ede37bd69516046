// The rig, spotting and WinKey windows read their settings file back as they load, once the
// file writer has made what was asked of that file; a write of another file that the
// writer is still making (a slow disk, a sync that takes its time) holds none of them up.

#include "support/StationFixture.h"

#include "core/Preferences.h"
#include "platform/WriteFaults.h"

#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

class SettingsReadBack : public StationTest {
protected:
    SettingsReadBack()
    {
        Services& services = app->services();
        services.delayedWrites.reset();
        services.fileWriter = std::make_unique<FileWriter>();
        services.delayedWrites = std::make_unique<DelayedWrites>(services.fileWriter.get());
    }
    FileWriter& writer() { return *app->services().fileWriter; }
};

TEST_F(SettingsReadBack, AWindowLoadsWhileAnotherFileIsStillBeingWritten)
{
    const struct {
        const char* window;
        std::function<void()> load;
    } windows[] = {{"rig", [&] { app->rigControlfrm(); }},
                   {"spotting", [&] { app->showSpotting(); }},
                   {"WinKey", [&] { app->winKeyFrm(); }}};
    for (const auto& w : windows) {
        std::atomic<bool> holding = false;
        std::atomic<bool> release = false;
        const ScopedWriteHold hold(QStringLiteral("QSOpref.txt"), [&] {
            holding = true;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!release && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        SavePrefFile(state(), &writer());
        ASSERT_TRUE(QTest::qWaitFor([&] { return holding.load(); }, 2000));

        w.load();
        EXPECT_FALSE(writer().idle()) << w.window << " window: loaded while the preferences are still being written";
        release = true;
        writer().waitForAll();
    }
}

} // namespace
