#include "words/TextCommand.h"

#include "SchemeCheck.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"
#include "toolkit/StringList.h"
#include "words/TextFile.h"
#include "words/Words.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

namespace {

void WriteMessage(std::ostream &err, const AnsiString &message)
{
    const QByteArray bytes = (ToUnicode(message) + QLatin1Char('\n')).toUtf8();
    err.write(bytes.constData(), bytes.size());
    err.flush();
}

// A piece's text in a field of its own: the tabs and line breaks a run may hold become blanks.
std::string FieldText(const AnsiString &text)
{
    QByteArray bytes = ToUnicode(text).toUtf8();
    for (char &c : bytes)
        if (c == '\t' || c == '\v' || c == '\f')
            c = ' ';
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

int PrintTextWords(const AnsiString &fileName, const AnsiString &schemeName, std::ostream &out,
                   std::ostream &err)
{
    TWordTable table;
    std::vector<TTextLine> lines;
    AnsiString message;
    if (!table.LoadFromFile(ExtractFilePath(ExeFileName()) + "words.txt", message) ||
        !LoadText(table, fileName, lines, message)) {
        WriteMessage(err, message);
        return 2;
    }
    std::map<AnsiString, AnsiString> codes;
    for (const TTextLine &line : lines)
        for (const TTextPiece &piece : line)
            for (const AnsiString &syllable : piece.Syllables)
                codes[syllable];
    TStringList syllables;
    for (const auto &entry : codes)
        syllables.Add(entry.first);
    try {
        const std::vector<AnsiString> found = CodesOf(schemeName, syllables);
        for (int i = 0; i < syllables.Count(); ++i)
            codes[syllables[i]] = found[size_t(i)].empty() ? "??" : found[size_t(i)];
    } catch (const Exception &e) {
        WriteMessage(err, e.Message());
        return 2;
    }
    std::string text;
    for (const TTextLine &line : lines) {
        for (const TTextPiece &piece : line) {
            text += FieldText(piece.Text);
            text += '\t';
            for (size_t i = 0; i < piece.Syllables.size(); ++i)
                text += (i ? " " : "") + piece.Syllables[i];
            text += '\t';
            for (size_t i = 0; i < piece.Syllables.size(); ++i)
                text += (i ? " " : "") + codes[piece.Syllables[i]];
            text += '\n';
        }
    }
    out.write(text.data(), std::streamsize(text.size()));
    out.flush();
    return 0;
}
