/*
 * Opens the program's main window for the window benchmarks in a temporary working directory. It
 * sets up a station, loads the shipped county, state and prefix tables, and writes a log of
 * MaxLogEntries contacts before the window is shown. open builds the App from the test services,
 * runs setUp and then the caller's then step, and returns the first failure as text; an empty text
 * means success. runWindowBenchmarks keeps one QApplication alive around the benchmark library's
 * registration and run, then lets the caller close its windows.
 */
#include "support/FullLogWindow.h"

#include "support/ProgramClose.h"
#include "support/SampleLog.h"
#include "support/TestLog.h"

#include "core/Tables.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTest>
#include <benchmark/benchmark.h>

bool onRealDisplay() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

void workOffEvents()
{
    // Each pass works off what was queued, so events posted while handling one pass are taken in
    // the next.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

double milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void placeFolders(Folders& f, const QTemporaryDir& dir)
{
    f.WorkingDirectory = dir.path();
    f.DataFolder = dir.filePath(QStringLiteral("Documents/Texas"));
    f.SharedFolder = dir.filePath(QStringLiteral("Documents/Shared"));
    QDir().mkpath(f.DataFolder + QStringLiteral("/BACKUP"));
    QDir().mkpath(f.SharedFolder);
}

FullLogWindow::FullLogWindow()
{
    // Only a real display gets the real screen; offscreen keeps the test double. This must happen
    // before open moves the services into the App.
    if (onRealDisplay())
        m_ts.services.screen = std::move(Services::real().screen);
}

FullLogWindow::~FullLogWindow() { closeProgram(m_app); }

QString FullLogWindow::open(const Setup& setup)
{
    m_app = std::make_unique<App>(std::move(m_ts.services));
    try {
        QString failed = setUp(setup);
        if (failed.isEmpty() && setup.then)
            failed = setup.then();
        return failed;
    } catch (const ProgramEnded&) {
        return QStringLiteral("the window ended the program while loading");
    }
}

QString FullLogWindow::setUp(const Setup& setup)
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary directory: ") + m_dir.errorString();
    AppState& s = state();
    placeFolders(s.folders, m_dir);
    setUpStation(s.station);
    s.station.OutOfState = setup.outOfState ? 1 : 0;
    s.station.OwnCall = QStringLiteral("W5LOG");
    s.station.OwnSpc = setup.outOfState ? QStringLiteral("CO") : QStringLiteral("TX");
    s.station.OwnCounty = QStringLiteral("TRAV");
    // adjust runs after the defaults, so it can override them, and before the tables and the log
    // are loaded.
    if (setup.adjust)
        setup.adjust(s);

    // The working directory's files, and the tables start-up loads before the window.
    for (const char* name : {"county2.txt", "states.txt"}) {
        const QString file = QString::fromLatin1(name);
        if (!QFile::copy(shippedDataFile(file), m_dir.filePath(file)))
            return QStringLiteral("cannot copy ") + shippedDataFile(file);
    }
    if (!LoadCountyTable(s) || s.tables.CountyCount < 1)
        return QStringLiteral("county table not loaded");
    if (!LoadPrefixTable(s.tables, shippedDataFile(QStringLiteral("arrlpre2.txt"))))
        return QStringLiteral("prefix table not loaded");
    if (!LoadStateTable(s))
        return QStringLiteral("state table not loaded");
    const QString logPath = m_dir.filePath(QStringLiteral("log.txt"));
    // A caller's writeLog replaces the sample log; its own failure text is returned unchanged.
    if (setup.writeLog) {
        if (QString failed = setup.writeLog(s, logPath); !failed.isEmpty())
            return failed;
    } else if (!writeLogFile(logPath, makeSampleLog(MaxLogEntries, s.tables))) {
        return QStringLiteral("log.txt not written");
    }

    m_app->showMainWindow();
    m_window = m_app->mainWindow();
    if (m_window == nullptr)
        return QStringLiteral("no main window opened");
    m_window->clocks->stop();
    // The window must have loaded exactly MaxLogEntries contacts, or the benchmarks would time a
    // smaller log.
    if (s.log.QsoCount != MaxLogEntries)
        return QStringLiteral("the window loaded %1 contacts").arg(s.log.QsoCount);
    if (!QTest::qWaitForWindowExposed(m_window))
        return QStringLiteral("the window was not shown");
    return {};
}

int runWindowBenchmarks(int& argc, char* argv[], const std::function<void()>& registerBenchmarks,
                        const std::function<void()>& closeWindows)
{
    // The platform the environment names wins; offscreen is used only when none is named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext("display", QGuiApplication::platformName().toStdString());
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // closeWindows runs while the QApplication still exists, so the windows close before it is
    // destroyed.
    if (closeWindows)
        closeWindows();
    return 0;
}
