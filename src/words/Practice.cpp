#include "words/Practice.h"

#include "toolkit/System.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

AnsiString PlaceText(TTextPlace place)
{
    char text[64];
    std::snprintf(text, sizeof text, "%zu,%zu", place.Line, place.Piece);
    return text;
}

TTextPlace PlaceOf(const AnsiString &text)
{
    unsigned long long line = 0, piece = 0;
    char end = 0;
    if (text.find_first_not_of("0123456789,") != AnsiString::npos ||
        std::sscanf(text.c_str(), "%llu,%llu%c", &line, &piece, &end) != 2)
        return {};
    return {size_t(line), size_t(piece)};
}

std::vector<TPromptCell> CellsOf(const TTextLine &line, const TTextPiece &piece)
{
    const AnsiString text = line.TextOf(piece);
    if (!piece.Reading)
        return {{text, AnsiString()}};
    const std::vector<AnsiString> chars = CharsOf(text);
    const std::vector<AnsiString> syllables = SyllablesOf(piece);
    std::vector<TPromptCell> cells;
    for (size_t i = 0; i < chars.size(); ++i)
        cells.push_back({chars[i], i < syllables.size() ? syllables[i] : AnsiString()});
    return cells;
}

void TTextPractice::Reset(std::vector<TTextLine> lines, TTextPlace place)
{
    FLines = std::move(lines);
    if (place.Line >= FLines.size() || place.Piece >= FLines[place.Line].Pieces.size())
        place = {};
    FPlace = FPartEnd = place;
}

bool TTextPractice::HasTyped(size_t line, size_t from) const
{
    const std::vector<TTextPiece> &pieces = FLines[line].Pieces;
    return std::any_of(pieces.begin() + long(std::min(from, pieces.size())), pieces.end(),
                       [](const TTextPiece &piece) { return piece.Reading != nullptr; });
}

TPracticeItem TTextPractice::Next(const std::function<int(const TPromptCell &)> &width, int room,
                                  const std::function<AnsiString(const AnsiString &)> &codeOf)
{
    TPracticeItem item;
    if (FLines.empty())
        return item;
    // The next line with something to type, from the place on; past the end, the start. Some
    // line has something, or the text would not have been taken.
    TTextPlace at = FPlace;
    for (size_t passed = 0; passed <= FLines.size() + 1; ++passed) {
        if (at.Line >= FLines.size()) {
            at = {};
            item.Note = Ansi("文章已练完一遍，从头再来。");
        }
        if (HasTyped(at.Line, at.Piece))
            break;
        at = {at.Line + 1, 0};
    }
    FPlace = at;
    const TTextLine &line = FLines[at.Line];
    // Blanks and punctuation before the first typed piece of a part are not shown.
    while (at.Piece < line.Pieces.size() && !line.Pieces[at.Piece].Reading)
        ++at.Piece;
    int used = 0;
    size_t piece = at.Piece;
    for (; piece < line.Pieces.size(); ++piece) {
        const std::vector<TPromptCell> cells = CellsOf(line, line.Pieces[piece]);
        int wide = 0;
        for (const TPromptCell &cell : cells)
            wide += width(cell);
        if (piece > at.Piece && used + wide > room)
            break;
        used += wide;
        AddCells(item, cells, codeOf);
    }
    FPartEnd = piece < line.Pieces.size() ? TTextPlace{at.Line, piece} : TTextPlace{at.Line + 1, 0};
    return item;
}
