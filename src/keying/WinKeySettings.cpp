/*
 * Reads and writes the WinKey settings file, eight items in fixed order: a port byte, five texts
 * (speed, weight, lead-in, tail, ratio), the pin configuration byte and the mode byte. Loading
 * finds the file in the data folder and reports how many items were read and whether the file
 * counts as whole; saving writes one record per item through replaceFile.
 */
#include "keying/WinKeySettings.h"

#include "core/RecordFile.h"
#include "platform/FileWriter.h"
#include "platform/FileLookup.h"

#include <functional>

int readWinKeySettings(RecordReader& r, WinKeySettings& s)
{
    const std::function<bool()> items[] = {
        [&] { return r.readByte(s.comPort); },
        [&] { return r.readText(s.wordsPerMinute); },
        [&] { return r.readText(s.weight); },
        [&] { return r.readText(s.leadIn); },
        [&] { return r.readText(s.tail); },
        [&] { return r.readText(s.ratio); },
        [&] { return r.readByte(s.pinConfig); },
        [&] { return r.readByte(s.mode); },
    };
    int read = 0;
    for (const auto& item : items) {
        // After six items a file with nothing but line ends left stops without failing; items not
        // read keep their earlier values.
        if (read >= 6 && r.onlyLineEndsLeft())
            break;
        if (!item())
            break;
        ++read;
    }
    return read;
}

bool writeWinKeySettings(QIODevice& device, const WinKeySettings& s)
{
    RecordWriter w(device);
    w.integer(s.comPort).endRecord();
    for (const QString* text : {&s.wordsPerMinute, &s.weight, &s.leadIn, &s.tail, &s.ratio})
        w.text(*text).endRecord();
    w.integer(s.pinConfig).endRecord();
    w.integer(s.mode).endRecord();
    return w.ok();
}

namespace {

const QString FileName = QStringLiteral("WK.txt");

} // namespace

QString winKeySettingsPath(const QString& dataFolder) { return FileLookup::resolve(dataFolder, FileName); }

std::optional<WinKeyFileRead> loadWinKeySettings(const QString& dataFolder, WinKeySettings& settings)
{
    auto reader = RecordReader::fromFile(winKeySettingsPath(dataFolder));
    if (!reader)
        return std::nullopt;
    const int read = readWinKeySettings(*reader, settings);
    // Whole when all items were read, or six or more with only line ends after: six then the end
    // is whole, five is not.
    return WinKeyFileRead{read, read == WinKeySettings::ItemCount || (read >= 6 && reader->onlyLineEndsLeft())};
}

void saveWinKeySettings(const QString& dataFolder, const WinKeySettings& settings, FileWriter* writer)
{
    replaceFile(writer, winKeySettingsPath(dataFolder),
                [&settings](QIODevice& device) { return writeWinKeySettings(device, settings); });
}
