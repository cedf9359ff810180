#include "toolkit/IniFile.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxValue = 2047;

// One line of the file: its text runs from Start to End; Next is where the following line starts,
// past the line end (CR LF, LF or CR). A last line without a line end has Next == End.
struct TLine
{
    size_t Start;
    size_t End;
    size_t Next;
};

std::vector<TLine> SplitLines(const AnsiString &text)
{
    std::vector<TLine> lines;
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n')
            ++i;
        const size_t end = i;
        if (i < text.size() && text[i] == '\r')
            ++i;
        if (i < text.size() && text[i] == '\n')
            ++i;
        lines.push_back({start, end, i});
    }
    return lines;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

AnsiString Trim(const AnsiString &text)
{
    size_t start = 0;
    size_t end = text.size();
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Letter case is ignored for single-byte characters only: the trail byte of a double-byte
// character may look like an ASCII letter, and two such characters are still different.
bool SameName(const AnsiString &a, const AnsiString &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (IsLeadByte(a, i)) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// A section line is "[name]" after leading blanks. The "]" is searched character by character,
// since 0x5D is also a valid trail byte.
bool SectionName(const AnsiString &line, AnsiString &name)
{
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    if (i == line.size() || line[i] != '[')
        return false;
    const size_t start = ++i;
    for (; i < line.size(); ++i) {
        if (IsLeadByte(line, i)) {
            ++i;
        } else if (line[i] == ']') {
            name = Trim(line.substr(start, i - start));
            return true;
        }
    }
    return false;
}

// A key line holds a "="; "=" is never a trail byte, so a plain search finds it.
bool KeyName(const AnsiString &line, AnsiString &key, size_t &valueStart)
{
    const size_t equals = line.find('=');
    if (equals == AnsiString::npos)
        return false;
    key = Trim(line.substr(0, equals));
    valueStart = equals + 1;
    return true;
}

AnsiString CleanValue(const AnsiString &raw)
{
    AnsiString value = Trim(raw);
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    if (value.size() <= kMaxValue)
        return value;
    // Cut at a character boundary: a double-byte character that does not fit is left out whole.
    size_t end = 0;
    while (end < value.size()) {
        const size_t width = CharLength(value, end);
        if (end + width > kMaxValue)
            break;
        end += width;
    }
    return value.substr(0, end);
}

// A value that reading would change (blanks at either end, a pair of quotes around it) is written
// inside double quotes, which reading takes off again, so it reads back as it was written.
AnsiString QuotedIfNeeded(const AnsiString &value)
{
    const bool quotedAlready =
        value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0];
    return Trim(value) != value || quotedAlready ? '"' + value + '"' : value;
}

// Where a section and a key stand in the file; -1 where they are missing. Only the first section
// of that name counts, and within it the first key of that name.
struct TPlace
{
    int Section = -1;
    int Key = -1;
    size_t ValueStart = 0; // in the key's line
    int LastFilled = -1;   // the section's last line that is not blank
};

TPlace Locate(const AnsiString &text, const std::vector<TLine> &lines, const AnsiString &section,
              const AnsiString &key)
{
    TPlace place;
    for (int i = 0; i < int(lines.size()); ++i) {
        const AnsiString line = text.substr(lines[i].Start, lines[i].End - lines[i].Start);
        AnsiString name;
        if (SectionName(line, name)) {
            if (place.Section >= 0)
                break;
            if (SameName(name, section)) {
                place.Section = i;
                place.LastFilled = i;
            }
            continue;
        }
        if (place.Section < 0)
            continue;
        if (!Trim(line).empty())
            place.LastFilled = i;
        size_t valueStart = 0;
        if (place.Key < 0 && KeyName(line, name, valueStart) && SameName(name, key)) {
            place.Key = i;
            place.ValueStart = valueStart;
        }
    }
    return place;
}

enum class TReadResult { Read, Missing, Failed };

TReadResult ReadAll(const QString &fileName, AnsiString &text)
{
    QFile file(fileName);
    if (int error = 0; !OpenRegularFile(file, error))
        return QFileInfo::exists(fileName) ? TReadResult::Failed : TReadResult::Missing;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return TReadResult::Failed;
    text.assign(bytes.constData(), size_t(bytes.size()));
    return TReadResult::Read;
}

} // namespace

AnsiString TIniFile::ReadString(const AnsiString &section, const AnsiString &key,
                                const AnsiString &defaultValue) const
{
    AnsiString text;
    if (ReadAll(ToUnicode(FFileName), text) != TReadResult::Read)
        return defaultValue;
    const std::vector<TLine> lines = SplitLines(text);
    const TPlace place = Locate(text, lines, section, key);
    if (place.Key < 0)
        return defaultValue;
    const TLine &line = lines[size_t(place.Key)];
    return CleanValue(
        text.substr(line.Start + place.ValueStart, line.End - line.Start - place.ValueStart));
}

void TIniFile::WriteString(const AnsiString &section, const AnsiString &key,
                           const AnsiString &value)
{
    // A longer value would read back cut short: it is refused before the file is touched.
    if (value.size() > kMaxValue)
        throw Exception(Ansi("设置“") + key + Ansi("”的值有 ") + std::to_string(value.size()) +
                        Ansi(" 字节，超过了 ") + std::to_string(kMaxValue) +
                        Ansi(" 字节的上限，没有写入“") + FFileName + Ansi("”。"));
    const QString fileName = ToUnicode(FFileName);
    // A value may be written from another thread (the place in a text): the file is read and
    // replaced by one write at a time, so neither loses the other's line.
    static std::mutex writing;
    const std::lock_guard<std::mutex> lock(writing);
    AnsiString text;
    // A file that is there but cannot be read must not be replaced by one holding our line alone.
    if (ReadAll(fileName, text) == TReadResult::Failed)
        throw EIniFileException(FFileName);

    const std::vector<TLine> lines = SplitLines(text);
    const TPlace place = Locate(text, lines, section, key);
    // A line break would end the line early and could even start a section of its own.
    if ((key + value).find_first_of("\r\n") != AnsiString::npos)
        throw EIniFileException(FFileName);
    const AnsiString keyLine = key + "=" + QuotedIfNeeded(value);
    if (place.Key >= 0) {
        const TLine &line = lines[size_t(place.Key)];
        text.replace(line.Start, line.End - line.Start, keyLine);
    } else if (place.Section >= 0) {
        const TLine &line = lines[size_t(place.LastFilled)];
        const AnsiString lineEnd = line.Next == line.End ? "\r\n" : "";
        text.insert(line.Next, lineEnd + keyLine + "\r\n");
    } else {
        if (!text.empty() && text.back() != '\r' && text.back() != '\n')
            text += "\r\n";
        text += "[" + section + "]\r\n" + keyLine + "\r\n";
    }

    // The settings of an installed program live in a folder of their own, made at the first write.
    AnsiString reason;
    if (FMissingFolder == TMissingFolder::Create &&
        !ForceDirectories(ExtractFilePath(FFileName), reason))
        throw EIniFileException(FFileName, reason);

    // QSaveFile::commit() overlooks a flush that fails on close (a full disk) and renames the
    // cut-off file over the old one, so the flush is checked here first.
    QSaveFile file(fileName);
    // Where the folder takes no new file but the file itself may be written, it is written in
    // place: the temporary file of the safe write needs the folder.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush() ||
        !file.commit())
        throw EIniFileException(FFileName);
}
