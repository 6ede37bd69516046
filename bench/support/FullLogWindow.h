#pragma once

// What the benchmarks of the running log window share: the window of a station opened as
// the program opens it on its full log of 11,000 contacts in a temporary working
// directory, the waits around a timing, and the start of such a benchmark program.

#include "support/TestServices.h"

#include "app/App.h"
#include "mainwindow/MainForm.h"

#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>

// False when Qt draws offscreen, true on a real display (an X server).
bool onRealDisplay();

// The window idle again: what a change posted (the redraws, the repaint, the preferences'
// hand-over) worked off.
void workOffEvents();

double milliseconds(std::chrono::steady_clock::duration d);

// The program's folders in `dir`: the working directory itself, the data folder with its
// BACKUP folder, and the shared folder.
void placeFolders(Folders& f, const QTemporaryDir& dir);

// The out-of-state or the in-state window, opened as the program opens it on log.txt of
// 11,000 contacts, with the test doubles of the platform services (and the real screen on
// a real display). Closed with the program when this ends.
class FullLogWindow {
public:
    struct Setup {
        bool outOfState = true;
        // More of the state before anything is loaded (the folders and the station are set:
        // W5LOG in TRAV, the state CO or TX).
        std::function<void(AppState&)> adjust;
        // log.txt written from the loaded tables; the sample log when none.
        std::function<QString(AppState&, const QString& path)> writeLog;
        // Run once the window is open on the screen, the program's end caught as the
        // load's; empty when it went well, else what went wrong.
        std::function<QString()> then;
    };

    FullLogWindow();
    ~FullLogWindow();
    FullLogWindow(const FullLogWindow&) = delete;
    FullLogWindow& operator=(const FullLogWindow&) = delete;

    // The doubles, to change before open() hands them to the program.
    TestServices& testServices() { return m_ts; }
    // The folders, the station, the shipped tables copied and loaded, log.txt written, the
    // window opened on it and shown, its clocks stopped (they would tick in the middle of
    // a timing). Empty when the window holds the whole log, else what went wrong.
    QString open(const Setup& setup);

    App& app() { return *m_app; }
    AppState& state() { return m_app->state(); }
    MainForm& window() const { return *m_window; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QString setUp(const Setup& setup);

    TestServices m_ts;
    QTemporaryDir m_dir;
    std::unique_ptr<App> m_app;
    MainForm* m_window = nullptr;
};

// A window benchmark's main: the platform offscreen unless the environment names one, the
// US English locale, the application, the benchmarks that `registerBenchmarks` adds run with
// the display named in the output, and `closeWindows` before the application ends.
int runWindowBenchmarks(int& argc, char* argv[], const std::function<void()>& registerBenchmarks,
                        const std::function<void()>& closeWindows = {});
