#include "words/Practice.h"

#include "toolkit/System.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

const char *const kKindNames[] = {"音节", "词语", "文章"};

// The syllables of a word of the table, as a piece of text read as it reads them.
std::vector<AnsiString> SyllablesOfWord(const TWordEntry &word)
{
    TTextPiece piece;
    piece.Reading = &word;
    return SyllablesOf(piece);
}

// Adds cells to item, and the typed ones' syllables to its prompt with their codes (codeOf gives
// empty for a syllable without a two-key code).
void AddCells(TPracticeItem &item, const std::vector<TPromptCell> &cells,
              const std::function<AnsiString(const AnsiString &)> &codeOf)
{
    for (TPromptCell cell : cells) {
        const AnsiString code = cell.Syllable.empty() ? AnsiString() : codeOf(cell.Syllable);
        // A syllable the scheme gives no two keys could never be answered: it is shown only.
        if (code.empty())
            cell.Syllable.clear();
        if (!cell.Syllable.empty()) {
            item.Prompt.push_back({cell.Syllable, code});
            item.CellOf.push_back(int(item.Cells.size()));
        }
        item.Cells.push_back(cell);
    }
}

} // namespace

AnsiString PracticeKindName(TPracticeKind kind)
{
    return Ansi(kKindNames[int(kind)]);
}

TPracticeKind PracticeKindOf(const AnsiString &name)
{
    for (const TPracticeKind kind : {TPracticeKind::Words, TPracticeKind::Text})
        if (name == PracticeKindName(kind))
            return kind;
    return TPracticeKind::Syllables;
}

void TWordPicker::Reset(const TWordTable &table,
                        const std::function<int(const AnsiString &)> &lineOf)
{
    FWords.clear();
    FLast = -1;
    std::vector<const TWordEntry *> words = PracticeWords(table);
    if (words.size() > kWordsAsked)
        words.resize(kWordsAsked);
    for (const TWordEntry *entry : words) {
        TWord word{entry, {}};
        for (const AnsiString &syllable : SyllablesOfWord(*entry)) {
            const int line = lineOf(syllable);
            if (line < 0) {
                word.Lines.clear();
                break;
            }
            word.Lines.push_back(line);
        }
        if (!word.Lines.empty())
            FWords.push_back(std::move(word));
    }
    FLines.clear();
    for (const TWord &word : FWords)
        FLines.insert(FLines.end(), word.Lines.begin(), word.Lines.end());
    std::sort(FLines.begin(), FLines.end());
    FLines.erase(std::unique(FLines.begin(), FLines.end()), FLines.end());
}

void TWordPicker::Weights(TPickMode mode, long long draw, int answerable,
                          std::vector<double> &weights)
{
    // Each syllable is weighed once a draw, not once for each of the thousands of words that
    // share it.
    const size_t lines = FLines.empty() ? 0 : size_t(FLines.back()) + 1;
    FLineAllowed.assign(Allowed ? lines : 0, 1);
    FLineWeights.assign(lines, 1);
    for (const int line : FLines) {
        if (Allowed)
            FLineAllowed[size_t(line)] = Allowed(line);
        if (mode == TPickMode::WeakFirst) {
            const TWeakInfo info = Weak ? Weak(line) : TWeakInfo();
            FLineWeights[size_t(line)] = WeakWeight(info.Confidence, info.Last, draw, answerable);
        }
    }
    weights.assign(FWords.size(), 0);
    int allowed = 0;
    for (size_t i = 0; i < FWords.size(); ++i) {
        const TWord &word = FWords[i];
        if (Allowed && !std::all_of(word.Lines.begin(), word.Lines.end(),
                                    [this](int line) { return FLineAllowed[size_t(line)] != 0; }))
            continue;
        ++allowed;
        double weight = 1;
        if (mode == TPickMode::Frequent) {
            weight = double(word.Entry->Common) + 1;
        } else if (mode == TPickMode::WeakFirst) {
            double sum = 0;
            for (int line : word.Lines)
                sum += FLineWeights[size_t(line)];
            weight = sum / double(word.Lines.size());
        }
        weights[i] = weight;
    }
    if (allowed > 1 && FLast >= 0 && size_t(FLast) < weights.size())
        weights[size_t(FLast)] = 0;
}

int TWordPicker::Pick(TPickMode mode, long long draw, int answerable)
{
    // Each word alike and none left out: one number, and the word just asked passed over.
    if (mode == TPickMode::Random && !Allowed && !FWords.empty()) {
        const bool skip = FWords.size() > 1 && FLast >= 0;
        int index = Random(int(FWords.size()) - int(skip));
        if (skip && index >= FLast)
            ++index;
        return FLast = index;
    }
    Weights(mode, draw, answerable, FWeights);
    constexpr int kSteps = 1 << 30;
    const int index = DrawWeighted(FWeights, Random(kSteps) / double(kSteps), FSums);
    if (index >= 0)
        FLast = index;
    return index;
}

TPracticeItem WordItem(const TWordEntry &word,
                       const std::function<AnsiString(const AnsiString &)> &codeOf)
{
    const std::vector<AnsiString> chars = CharsOf(word.Text);
    const std::vector<AnsiString> syllables = SyllablesOfWord(word);
    std::vector<TPromptCell> cells;
    for (size_t i = 0; i < chars.size(); ++i)
        cells.push_back({chars[i], i < syllables.size() ? syllables[i] : AnsiString()});
    TPracticeItem item;
    AddCells(item, cells, codeOf);
    return item;
}

AnsiString PlaceText(const TKeptPlace &place)
{
    char text[64];
    std::snprintf(text, sizeof text, "%zu:%zu", place.Line, place.Count);
    return text;
}

TKeptPlace PlaceOf(const AnsiString &text)
{
    unsigned long long line = 0, count = 0;
    char end = 0;
    for (const char separator : {':', ','}) {
        const char format[] = {'%', 'l', 'l', 'u', separator, '%', 'l', 'l', 'u', '%', 'c', 0};
        if (text.find_first_not_of(AnsiString("0123456789") + separator) == AnsiString::npos &&
            std::sscanf(text.c_str(), format, &line, &count, &end) == 2)
            return {size_t(line), size_t(count), separator == ','};
    }
    return {};
}

namespace {

// A cell of a line with the bytes it shows.
struct TLineCell
{
    TPromptCell Cell;
    size_t Start = 0, End = 0;
    size_t Piece = 0;
    bool Typed = false;
};

char32_t CodePoint(const AnsiString &text, size_t i, size_t length)
{
    if (length == 1)
        return static_cast<unsigned char>(text[i]);
    const QList<uint> unicode = ToUnicode(text.substr(i, length)).toUcs4();
    return unicode.size() == 1 ? char32_t(unicode[0]) : U'\xFFFD';
}

bool IsMark(char32_t c)
{
    if (c < 0x300)
        return false;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing || c == 0x200D;
}

bool IsBlank(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == 0x3000 ||
           (c >= 0x80 && QChar::isSpace(c));
}

bool IsWordCharacter(char32_t c)
{
    return c < 0x80 ? std::isalnum(int(c)) != 0 : QChar::isLetterOrNumber(c);
}

// Marks a line never starts with: they close what comes before them.
bool IsClosing(char32_t c)
{
    static const std::u32string kClosing =
        U"。，、；：？！）」』】〕〗〙〛〉》”’…—～·％‰℃〞﹂﹄．｡､，：；？！）］｝｠〟,.;:?!)]}%";
    return kClosing.find(c) != std::u32string::npos;
}

// Marks a line never ends with: they open what comes after them.
bool IsOpening(char32_t c)
{
    static const std::u32string kOpening = U"（「『【〔〖〘〚〈《“‘〝﹁﹃［｛｟([{";
    return kOpening.find(c) != std::u32string::npos;
}

bool IsBlankText(const AnsiString &text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = CharLength(text, i);
        if (!IsBlank(CodePoint(text, i, length)))
            return false;
        i += length;
    }
    return true;
}

// The first and the last character of a text that is not blank; 0 for none.
char32_t FirstShown(const AnsiString &text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = CharLength(text, i);
        const char32_t c = CodePoint(text, i, length);
        if (!IsBlank(c))
            return c;
        i += length;
    }
    return 0;
}

char32_t LastShown(const AnsiString &text)
{
    char32_t last = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t length = CharLength(text, i);
        const char32_t c = CodePoint(text, i, length);
        if (!IsBlank(c))
            last = c;
        i += length;
    }
    return last;
}

// The cells of a line from byte from on: each character of a typed piece with its syllable; what
// is not typed as words of letters and digits, with the blanks after them, and each other
// character on its own. A combining mark joins the cell before it.
std::vector<TLineCell> LineCells(const TTextLine &line, size_t from)
{
    std::vector<TLineCell> cells;
    bool wordOpen = false; // the last cell is a word of letters or digits that may go on
    for (size_t p = 0; p < line.Pieces.size(); ++p) {
        const TTextPiece &piece = line.Pieces[p];
        const size_t end = size_t(piece.Start) + piece.Length;
        if (end <= from)
            continue;
        const std::vector<AnsiString> syllables = SyllablesOf(piece);
        size_t index = 0;
        for (size_t i = piece.Start; i < end; ++index) {
            const size_t length = std::min(CharLength(line.Text, i), end - i);
            const AnsiString character = line.Text.substr(i, length);
            if (i < from) {
                i += length;
                continue;
            }
            if (piece.Reading) {
                TLineCell cell{{character, index < syllables.size() ? syllables[index] : ""},
                               i, i + length, p, true};
                cells.push_back(std::move(cell));
                wordOpen = false;
                i += length;
                continue;
            }
            const char32_t c = CodePoint(line.Text, i, length);
            const bool blank = IsBlank(c), word = IsWordCharacter(c);
            TLineCell *last = cells.empty() ? nullptr : &cells.back();
            if (last && (IsMark(c) || (blank && !last->Typed) || (word && wordOpen))) {
                last->Cell.Text += character;
                last->End = i + length;
                if (blank)
                    wordOpen = false;
            } else {
                // Blanks after a character typed lead the word after them.
                cells.push_back({{character, ""}, i, i + length, p, false});
                wordOpen = word || blank;
            }
            i += length;
        }
    }
    return cells;
}

// Whether a part may end before cells[i].
bool MayBreakBefore(const std::vector<TLineCell> &cells, size_t i)
{
    const TLineCell &before = cells[i - 1], &cell = cells[i];
    if (cell.Typed && before.Typed && cell.Piece == before.Piece)
        return false; // a word stays whole
    if (!cell.Typed && (IsClosing(FirstShown(cell.Cell.Text)) || IsBlankText(cell.Cell.Text)))
        return false;
    return before.Typed || !IsOpening(LastShown(before.Cell.Text));
}

} // namespace

void TTextPractice::Reset(std::shared_ptr<const TTextBook> book, const TKeptPlace &place)
{
    FBook = std::move(book);
    FSyllables.clear();
    FPlace = {};
    if (FBook && place.Line < FBook->Lines()) {
        const AnsiString text = FBook->Text(place.Line);
        if (place.Pieces) {
            const std::shared_ptr<const TTextLine> line = FBook->Line(place.Line);
            if (place.Count < line->Pieces.size())
                FPlace = {place.Line, line->Pieces[place.Count].Start};
        } else {
            size_t offset = 0;
            for (size_t count = 0; count < place.Count && offset < text.size(); ++count)
                offset += CharLength(text, offset);
            // The text changed since: a line grown shorter goes on from the next.
            FPlace = offset < text.size() || (offset == text.size() && place.Count == 0)
                         ? TTextPlace{place.Line, offset}
                         : TTextPlace{place.Line + 1, 0};
        }
    }
    FPartEnd = FAt = FPlace;
}

TKeptPlace TTextPractice::Kept() const
{
    if (Empty() || FAt.Line >= FBook->Lines())
        return {};
    const AnsiString text = FBook->Text(FAt.Line);
    size_t count = 0;
    for (size_t i = 0; i < FAt.Offset && i < text.size(); i += CharLength(text, i))
        ++count;
    return {FAt.Line, count, false};
}

TPracticeItem TTextPractice::Next(const std::function<int(const TPromptCell &)> &width, int room,
                                  const std::function<AnsiString(const AnsiString &)> &codeOf)
{
    TPracticeItem item;
    FSyllables.clear();
    if (Empty())
        return item;
    const auto asked = [&codeOf](const TLineCell &cell) {
        return !cell.Cell.Syllable.empty() && !codeOf(cell.Cell.Syllable).empty();
    };
    // What is shown before the first syllable asked, from the place on: lines with nothing to
    // type lead the part that follows them. As much of it as the row can show is kept.
    std::vector<TPromptCell> lead;
    int leadWidth = 0;
    bool leadFull = false; // more than the row can show: lines with nothing to type are not cut
    const auto addLead = [&](const TPromptCell &cell) {
        if (lead.empty() && IsBlankText(cell.Text))
            return;
        lead.push_back(cell);
        leadWidth += width(cell);
        while (leadWidth > room && lead.size() > 1) {
            leadWidth -= width(lead.front());
            lead.erase(lead.begin());
            leadFull = true;
        }
    };
    TTextPlace at = FPlace;
    std::vector<TLineCell> cells;
    size_t first = 0;
    bool wrapped = false;
    for (;;) {
        if (at.Line >= FBook->Lines()) {
            if (wrapped)
                return {}; // nothing asked in the whole text under this scheme
            wrapped = true;
            at = {};
            // What ends the text leads its start again, with the note.
            item.Note = Ansi("文章已练完一遍，从头再来。");
        }
        if (at.Offset == 0)
            at.Line = FBook->SkipBlank(at.Line);
        if (at.Line >= FBook->Lines())
            continue;
        // A line with nothing to type is cut only while what it shows can still be seen.
        if (FBook->Plain(at.Line) && (leadFull || IsBlankText(FBook->Text(at.Line)))) {
            at = {at.Line + 1, 0};
            continue;
        }
        cells = LineCells(*FBook->Line(at.Line), at.Offset);
        first = size_t(std::find_if(cells.begin(), cells.end(), asked) - cells.begin());
        if (first < cells.size())
            break;
        for (const TLineCell &cell : cells)
            addLead(cell.Cell);
        at = {at.Line + 1, 0};
    }
    FPlace = at;
    for (size_t i = 0; i < first; ++i)
        addLead(cells[i].Cell);
    const auto take = [&](const TLineCell &cell) {
        const AnsiString code = cell.Cell.Syllable.empty() ? AnsiString() : codeOf(cell.Cell.Syllable);
        TPromptCell shown = cell.Cell;
        // A syllable the scheme gives no two keys could never be answered: it is shown only.
        if (code.empty())
            shown.Syllable.clear();
        if (!shown.Syllable.empty()) {
            item.Prompt.push_back({shown.Syllable, code});
            item.CellOf.push_back(int(item.Cells.size()));
            FSyllables.push_back({at.Line, cell.Start});
        }
        item.Cells.push_back(std::move(shown));
    };
    item.Cells = std::move(lead);
    int used = leadWidth;
    size_t i = first;
    while (i < cells.size()) {
        size_t end = i + 1;
        int wide = width(cells[i].Cell);
        for (; end < cells.size() && !MayBreakBefore(cells, end); ++end)
            wide += width(cells[end].Cell);
        if (used + wide > room) {
            if (i > first)
                break;
            // The run with the first syllable is wider than what the row has left: as much of it
            // as fits, and at least its first cell.
            for (; i < end && (i == first || used + width(cells[i].Cell) <= room); ++i) {
                used += width(cells[i].Cell);
                take(cells[i]);
            }
            break;
        }
        for (; i < end; ++i)
            take(cells[i]);
        used += wide;
    }
    FPartEnd = i < cells.size() ? TTextPlace{at.Line, cells[i].Start} : TTextPlace{at.Line + 1, 0};
    FAt = FSyllables.front();
    return item;
}

void TTextPractice::Typed(size_t count)
{
    if (!FSyllables.empty())
        FAt = count < FSyllables.size() ? FSyllables[count] : FPartEnd;
}

bool TTextPractice::Done()
{
    const bool lineEnded = FPartEnd.Line != FPlace.Line;
    FPlace = FAt = FPartEnd;
    FSyllables.clear();
    return lineEnded;
}
