#include "words/TextFile.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

// UTF-16's byte-order mark, or control bytes other than tab, the line ends, vertical tab and form
// feed.
bool LooksBinary(const AnsiString &bytes)
{
    if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)
        return true;
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t' && b != '\n' && b != '\v' && b != '\f' && b != '\r') ||
               b == 0x7F;
    });
}

// Whether more than one character in a hundred of program text is a stray high byte.
bool MostlyBroken(const AnsiString &text)
{
    size_t characters = 0, broken = 0;
    for (size_t i = 0; i < text.size(); ++characters) {
        const size_t length = CharLength(text, i);
        if (length == 1 && static_cast<unsigned char>(text[i]) >= 0x80)
            ++broken;
        i += length;
    }
    return broken * 100 > characters;
}

// The file's bytes, up to one beyond limit, read straight into the string: a long text is held
// once.
AnsiString ReadBytes(const AnsiString &fileName, size_t limit)
{
    QFile file(ToUnicode(fileName));
    // Only a regular file, opened without waiting: a pipe or a device is refused as ReadFileBytes
    // refuses it, with the reason.
    int error = 0;
    if (!OpenRegularFile(file, error) || file.isSequential())
        return ReadFileBytes(fileName, limit);
    AnsiString bytes(size_t(std::min<qint64>(file.size(), qint64(limit)) + 1), '\0');
    const qint64 read = file.read(bytes.data(), qint64(bytes.size()));
    if (read < 0)
        throw EFOpenError(fileName, AnsiString());
    bytes.resize(size_t(read));
    return bytes;
}

// Whether bytes from start on are well-formed UTF-8 (no overlong form, surrogate or code point
// beyond U+10FFFF): exactly what decodes and encodes back to the same bytes.
bool IsUtf8(const AnsiString &bytes, size_t start)
{
    const auto at = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto follows = [&](size_t i, unsigned char low, unsigned char high) {
        return i < bytes.size() && at(i) >= low && at(i) <= high;
    };
    for (size_t i = start; i < bytes.size();) {
        const unsigned char c = at(i);
        if (c < 0x80) {
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF && follows(i + 1, 0x80, 0xBF)) {
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF &&
                   follows(i + 1, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF) &&
                   follows(i + 2, 0x80, 0xBF)) {
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4 &&
                   follows(i + 1, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF) &&
                   follows(i + 2, 0x80, 0xBF) && follows(i + 3, 0x80, 0xBF)) {
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

// The text of a data file as program text, as TextOfFile gives it, converted from UTF-8 a piece
// of lines at a time: the whole file is never held as Unicode as well, and a GBK file is never
// converted at all.
AnsiString ProgramText(AnsiString bytes)
{
    static const AnsiString kMark = "\xEF\xBB\xBF";
    const bool marked = bytes.compare(0, kMark.size(), kMark) == 0;
    const size_t from = marked ? kMark.size() : 0;
    if (!marked && std::all_of(bytes.begin(), bytes.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
        }))
        return bytes;
    if (!IsUtf8(bytes, from))
        return bytes;
    constexpr size_t kPiece = 1 << 20;
    AnsiString text;
    // Chinese takes fewer bytes in GBK than in UTF-8: the room is asked for once, and what stays
    // unused is never touched.
    text.reserve(bytes.size());
    for (size_t start = from; start < bytes.size();) {
        // A piece ends after a line feed, which is never part of a longer UTF-8 character.
        size_t end = bytes.size();
        if (end - start > kPiece) {
            const size_t feed = bytes.find('\n', start + kPiece);
            end = feed == AnsiString::npos ? bytes.size() : feed + 1;
        }
        const QByteArrayView piece(bytes.data() + start, qsizetype(end - start));
        // Only the text's start may drop a byte-order mark, as it does for the whole text.
        QStringDecoder decoder(QStringConverter::Utf8,
                               start == from ? QStringConverter::Flag::Stateless
                                             : QStringConverter::Flag::Stateless |
                                                   QStringConverter::Flag::ConvertInitialBom);
        const QString unicode = decoder.decode(piece);
        if (decoder.hasError())
            return bytes;
        text += FromUnicode(unicode);
        start = end;
    }
    return text;
}

// Whether a line of the text has a piece to type; only lines with a Chinese byte are cut.
bool HasTypedPiece(const TWordTable &table, const AnsiString &text)
{
    for (size_t from = 0;;) {
        const auto high = std::find_if(text.begin() + std::ptrdiff_t(from), text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) >= 0x81; });
        if (high == text.end())
            return false;
        // Every byte before is a character of its own: the first high byte starts a character.
        // A few thousand bytes from it are cut, never a whole long line.
        const size_t start = size_t(high - text.begin());
        size_t end = start;
        while (end < text.size() && end - start < 4096 && text[end] != '\r' && text[end] != '\n')
            end += CharLength(text, end);
        end = std::min(end, text.size());
        const TTextLine line = ReadLine(table, text.substr(start, end - start));
        if (std::any_of(line.Pieces.begin(), line.Pieces.end(),
                        [](const TTextPiece &piece) { return piece.Reading != nullptr; }))
            return true;
        from = end;
    }
}

} // namespace

bool ReadTextFile(const TWordTable &table, const AnsiString &fileName, AnsiString &text,
                  AnsiString &message)
{
    text.clear();
    const AnsiString quoted = Ansi("“") + fileName + Ansi("”");
    AnsiString bytes;
    try {
        bytes = ReadBytes(fileName, kLongestText);
    } catch (const EFOpenError &) {
        message = QFileInfo::exists(ToUnicode(fileName)) ? Ansi("读不了文章") + quoted + Ansi("。")
                                                         : Ansi("找不到文章") + quoted + Ansi("。");
        return false;
    }
    if (bytes.size() > kLongestText) {
        message = Ansi("文章") + quoted + Ansi("超过 10 MB，太长了。");
        return false;
    }
    if (LooksBinary(bytes)) {
        message = quoted + Ansi("不是文本文件：文章要存成 UTF-8 或 GBK 的纯文本。");
        return false;
    }
    AnsiString read = ProgramText(std::move(bytes));
    if (MostlyBroken(read)) {
        message = quoted + Ansi("不是文本文件：文章要存成 UTF-8 或 GBK 的纯文本。");
        return false;
    }
    if (!HasTypedPiece(table, read)) {
        message = Ansi("文章") + quoted + Ansi("里没有汉字。");
        return false;
    }
    text = std::move(read);
    return true;
}

bool LoadText(const TWordTable &table, const AnsiString &fileName, std::vector<TTextLine> &lines,
              AnsiString &message)
{
    lines.clear();
    AnsiString text;
    if (!ReadTextFile(table, fileName, text, message))
        return false;
    lines = ReadText(table, text);
    return true;
}
