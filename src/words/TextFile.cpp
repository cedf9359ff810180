#include "words/TextFile.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"

#include <QFileInfo>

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

bool HasTypedPiece(const std::vector<TTextLine> &lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const TTextLine &line) {
        return std::any_of(line.Pieces.begin(), line.Pieces.end(),
                           [](const TTextPiece &piece) { return piece.Reading != nullptr; });
    });
}

} // namespace

bool LoadText(const TWordTable &table, const AnsiString &fileName, std::vector<TTextLine> &lines,
              AnsiString &message)
{
    lines.clear();
    const AnsiString quoted = Ansi("“") + fileName + Ansi("”");
    AnsiString bytes;
    try {
        bytes = ReadFileBytes(fileName, kLongestText);
    } catch (const EFOpenError &) {
        message = QFileInfo::exists(ToUnicode(fileName)) ? Ansi("读不了文章") + quoted + Ansi("。")
                                                         : Ansi("找不到文章") + quoted + Ansi("。");
        return false;
    }
    if (bytes.size() > kLongestText) {
        message = Ansi("文章") + quoted + Ansi("超过 10 MB，太长了。");
        return false;
    }
    const AnsiString text = TextOfFile(bytes);
    if (LooksBinary(bytes) || MostlyBroken(text)) {
        message = quoted + Ansi("不是文本文件：文章要存成 UTF-8 或 GBK 的纯文本。");
        return false;
    }
    std::vector<TTextLine> read = ReadText(table, text);
    if (!HasTypedPiece(read)) {
        message = Ansi("文章") + quoted + Ansi("里没有汉字。");
        return false;
    }
    lines = std::move(read);
    return true;
}
