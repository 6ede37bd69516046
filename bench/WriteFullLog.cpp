// Writes the full log of the window benchmarks, 11,000 contacts in the program's log.txt
// format, to the file named, so that the built program can be timed on it as well:
//   ./build/bench/brevant_full_log WORK/log.txt

#include "support/SampleLog.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LOG-FILE\n", argv[0]);
        return 2;
    }
    const BenchStation station(MaxLogEntries);
    if (!station.error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(station.error()));
        return 1;
    }
    const QString target = QString::fromLocal8Bit(argv[1]);
    QFile::remove(target);
    if (!QFile::copy(station.logPath(), target)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
