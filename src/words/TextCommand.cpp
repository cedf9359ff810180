#include "words/TextCommand.h"

#include "core/Paths.h"
#include "core/SchemeCheck.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"
#include "toolkit/StringList.h"
#include "words/Practice.h"
#include "words/TextBook.h"
#include "words/TextFile.h"
#include "words/Words.h"

#include <QByteArray>
#include <QString>

#include <unordered_map>
#include <vector>

namespace {

void WriteMessage(std::ostream &err, const AnsiString &message)
{
    const QByteArray bytes = (ToUnicode(message) + QLatin1Char('\n')).toUtf8();
    err.write(bytes.constData(), bytes.size());
    err.flush();
}

// A piece's text in a field of its own: the tabs a run may hold become blanks (no byte of a
// Chinese character is one).
void AppendField(AnsiString &line, const AnsiString &text)
{
    const size_t start = line.size();
    line += text;
    for (size_t i = start; i < line.size(); ++i)
        if (line[i] == '\t' || line[i] == '\v' || line[i] == '\f')
            line[i] = ' ';
}

// The two-key code the scheme gives each syllable the words read with, "" for one without;
// raises Exception as CodesOf does.
std::unordered_map<AnsiString, AnsiString> CodesOfReadings(
    const std::vector<const TWordEntry *> &words, const AnsiString &schemeName)
{
    std::unordered_map<AnsiString, AnsiString> codes;
    for (const TWordEntry *word : words) {
        TTextPiece piece;
        piece.Reading = word;
        for (const AnsiString &syllable : SyllablesOf(piece))
            codes[syllable];
    }
    TStringList all;
    for (const auto &entry : codes)
        all.Add(entry.first);
    const std::vector<AnsiString> found = CodesOf(schemeName, all);
    for (int i = 0; i < all.Count(); ++i)
        codes[all[i]] = found[size_t(i)];
    return codes;
}

} // namespace

int PrintTextWords(const AnsiString &fileName, const AnsiString &schemeName, std::ostream &out,
                   std::ostream &err)
{
    TWordTable table;
    AnsiString text;
    AnsiString message;
    if (!table.LoadFromFile(ProgramPaths().DataFile(kWordsFile), message) ||
        !ReadTextFile(table, fileName, text, message)) {
        WriteMessage(err, message);
        return 2;
    }
    // The codes of every syllable the table reads with, found before the text is cut: the text is
    // then cut and written a line at a time, never held cut whole.
    std::vector<const TWordEntry *> entries;
    for (const TWordEntry &entry : table.Entries())
        entries.push_back(&entry);
    std::unordered_map<AnsiString, AnsiString> codes;
    try {
        codes = CodesOfReadings(entries, schemeName);
    } catch (const Exception &e) {
        WriteMessage(err, e.Message());
        return 2;
    }
    for (auto &entry : codes)
        if (entry.second.empty())
            entry.second = "??";
    // Written as program text and converted a piece at a time.
    AnsiString piece;
    const auto write = [&out, &piece] {
        const QByteArray utf8 = ToUnicode(piece).toUtf8();
        out.write(utf8.constData(), std::streamsize(utf8.size()));
        piece.clear();
    };
    const TTextBook book(table, std::move(text));
    for (size_t number = 0; number < book.Lines(); ++number) {
        const TTextLine line = ReadLine(table, book.Text(number));
        for (const TTextPiece &cut : line.Pieces) {
            AppendField(piece, line.TextOf(cut));
            piece += '\t';
            const std::vector<AnsiString> syllables = SyllablesOf(cut);
            for (size_t i = 0; i < syllables.size(); ++i) {
                if (i > 0)
                    piece += ' ';
                piece += syllables[i];
            }
            piece += '\t';
            for (size_t i = 0; i < syllables.size(); ++i) {
                if (i > 0)
                    piece += ' ';
                piece += codes[syllables[i]];
            }
            piece += '\n';
        }
        if (piece.size() >= (1 << 16))
            write();
    }
    write();
    out.flush();
    return 0;
}

int PrintPracticeWords(const AnsiString &schemeName, std::ostream &out, std::ostream &err)
{
    TWordTable table;
    AnsiString message;
    if (!table.LoadFromFile(ProgramPaths().DataFile(kWordsFile), message)) {
        WriteMessage(err, message);
        return 2;
    }
    std::vector<const TWordEntry *> words = PracticeWords(table);
    if (words.size() > kWordsAsked)
        words.resize(kWordsAsked);
    std::unordered_map<AnsiString, AnsiString> codes;
    try {
        codes = CodesOfReadings(words, schemeName);
    } catch (const Exception &e) {
        WriteMessage(err, e.Message());
        return 2;
    }
    AnsiString text;
    for (const TWordEntry *word : words) {
        TTextPiece piece;
        piece.Reading = word;
        AnsiString keys;
        bool typed = true;
        for (const AnsiString &syllable : SyllablesOf(piece)) {
            const AnsiString &code = codes[syllable];
            typed = typed && !code.empty();
            keys += (keys.empty() ? "" : " ") + code;
        }
        // As under 词语: a word with a syllable the scheme gives no two keys is not asked.
        if (typed)
            text += word->Text + '\t' + word->Syllables + '\t' + keys + '\n';
    }
    const QByteArray utf8 = ToUnicode(text).toUtf8();
    out.write(utf8.constData(), std::streamsize(utf8.size()));
    out.flush();
    return 0;
}
