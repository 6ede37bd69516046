/*
 * Keeps SharedUserPreferences.xml as one text in memory, read and written as Latin-1. Loading
 * reads it whole or starts from the declaration line; SetGlobalPreference edits the text by
 * searching for the key's tags; each save writes the text plus a final CR LF, either directly or
 * through a FileWriter. Every load and save records its path, and a save made by
 * SetGlobalPreference goes to that recorded path.
 */
#include "core/SharedPreferences.h"

#include "platform/DiskFile.h"
#include "platform/FileLookup.h"

#include <QFile>
#include <QIODevice>

namespace {
const QString CrLf = QStringLiteral("\r\n");
} // namespace

QString xmlDeclarationLine() { return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"); }

void LoadGlobalPreferences(SharedPreferencesState& shared, const QString& path)
{
    shared.GlobalPreferencesPath = path;
    QFile file(FileLookup::resolvePath(path));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        shared.GlobalPreferencesText = xmlDeclarationLine();
        return;
    }
    QString text = QString::fromLatin1(file.readAll());
    // The final CR LF is dropped so that an appended element (CR LF first) leaves no blank line
    // and a save adds exactly one back.
    if (text.endsWith(CrLf))
        text.chop(2);
    shared.GlobalPreferencesText = text;
}

bool SaveGlobalPreferences(SharedPreferencesState& shared, const QString& path, QString* error)
{
    return SaveGlobalPreferences(shared, path, nullptr, error);
}

bool SaveGlobalPreferences(SharedPreferencesState& shared, const QString& path, FileWriter* writer,
                           QString* error)
{
    shared.GlobalPreferencesPath = path;
    QByteArray bytes = (shared.GlobalPreferencesText + CrLf).toLatin1();
    if (writer)
        return writer->replaceAndWait(FileLookup::resolvePath(path), std::move(bytes), error);
    return DiskFile::replaceAtomically(FileLookup::resolvePath(path), bytes, error);
}

void SaveGlobalPreferences(SharedPreferencesState& shared, const QString& path, FileWriter* writer,
                           FileWriter::Done done)
{
    // Without a writer the save runs at once and done is called before this returns.
    if (!writer) {
        QString error;
        const bool written = SaveGlobalPreferences(shared, path, &error);
        if (done)
            done(written, error);
        return;
    }
    // The path is recorded before queuing, so a later SetGlobalPreference save targets it.
    shared.GlobalPreferencesPath = path;
    writer->replace(FileLookup::resolvePath(path), (shared.GlobalPreferencesText + CrLf).toLatin1(), std::move(done));
}

bool SetGlobalPreference(SharedPreferencesState& shared, QString& key, const QString& value,
                         quint8 save, QString* error)
{
    return SetGlobalPreference(shared, key, value, save, nullptr, error);
}

bool SetGlobalPreference(SharedPreferencesState& shared, QString& key, const QString& value,
                         quint8 save, FileWriter* writer, QString* error)
{
    key = key.toUpper();
    QString& text = shared.GlobalPreferencesText;
    const QString openTag = QLatin1Char('<') + key + QLatin1Char('>');
    const QString closeTag = QStringLiteral("</") + key + QLatin1Char('>');
    // Only the first occurrence of the opening tag is edited, and the match is case-sensitive on
    // the upper-cased key.
    const qsizetype open = text.indexOf(openTag);
    if (open >= 0) {
        const qsizetype valueStart = open + openTag.size();
        qsizetype close = text.indexOf(closeTag, valueStart);
        if (close < 0) {
            // An opening tag without its closing tag: the value runs to the end of its line.
            close = text.indexOf(QLatin1Char('\r'), valueStart);
            if (close < 0)
                close = text.size();
            // For example, "<CALL>OLD\r\n" set to NEW gives "<CALL>NEW</CALL>\r\n".
            text = text.left(valueStart) + value + closeTag + text.mid(close);
        } else {
            text = text.left(valueStart) + value + text.mid(close);
        }
    } else {
        text += CrLf + openTag + value + closeTag;
    }
    // Any other value of save leaves the change in memory only and returns true.
    if (save == 1)
        return SaveGlobalPreferences(shared, shared.GlobalPreferencesPath, writer, error);
    return true;
}
