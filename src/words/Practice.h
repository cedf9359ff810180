#pragma once

#include "core/Drill.h"
#include "pick/Pick.h"
#include "pick/Picker.h"
#include "toolkit/IniFile.h"
#include "toolkit/Text.h"
#include "words/TextBook.h"
#include "words/Words.h"

#include <functional>
#include <memory>
#include <vector>

// What the learner practises: single syllables (the drill as it always was), words, or a text.
// The numbers are those the record keeps with each answer.
enum class TPracticeKind { Syllables = 0, Words = 1, Text = 2 };

// The name the menu shows and the settings file keeps (key 练习内容 of section 常规).
AnsiString PracticeKindName(TPracticeKind kind);
// Syllables for a name that is no kind's, and for an empty one.
TPracticeKind PracticeKindOf(const AnsiString &name);

// One thing in the row the prompt shows: a Chinese character with the syllable it is typed with,
// or text that is shown and not typed (punctuation, Latin, digits, blanks).
struct TPromptCell
{
    AnsiString Text;
    AnsiString Syllable; // empty: not typed
};

// A word or a part of a text to type: the row to show, the drill's prompt (the typed cells'
// syllables in order, with their codes) and the cell of each syllable of the prompt.
struct TPracticeItem
{
    std::vector<TPromptCell> Cells;
    TPrompt Prompt;
    std::vector<int> CellOf;
    AnsiString Note; // said once with the item, as when a text starts over
};

// How many of the table's words are asked: the most common (PracticeWords). 20,000 reach down to
// words as everyday as 打扫 and 邻居; below them the table grows rare.
constexpr size_t kWordsAsked = 20000;

// Chooses the next word among the table's most common, each of whose syllables the scheme types
// with two keys and the filter allows.
class TWordPicker
{
public:
    // The syllables asked (lines of py.txt); a word is asked when all its syllables pass. Unset:
    // all.
    std::function<bool(int line)> Allowed;
    // The record's knowledge of a line, for the weak-first pick; unset: nothing is known.
    std::function<TWeakInfo(int line)> Weak;

    // Takes the words of table (which must outlive the picker) that PracticeWords gives, the
    // kWordsAsked most common, and of them those whose every syllable lineOf gives a line (the
    // answerable line of py.txt, or -1 for a syllable without a two-key code).
    void Reset(const TWordTable &table, const std::function<int(const AnsiString &)> &lineOf);
    size_t Count() const { return FWords.size(); }
    const TWordEntry &Word(size_t i) const { return *FWords[i].Entry; }
    const std::vector<int> &Lines(size_t i) const { return FWords[i].Lines; }

    // Each word's weight under the mode at draw number draw among answerable lines: 随机 1,
    // 常用优先 how common the word is, 薄弱优先 the mean of its syllables' weak-first weights (a
    // word's need is the mean need of its syllables); 0 for a word the filter leaves out, and
    // for the word just asked when another can be.
    void Weights(TPickMode mode, long long draw, int answerable, std::vector<double> &weights);
    // The next word, or -1 when the filter leaves none.
    int Pick(TPickMode mode, long long draw, int answerable);

private:
    struct TWord
    {
        const TWordEntry *Entry;
        std::vector<int> Lines;
    };
    std::vector<TWord> FWords;
    std::vector<int> FLines; // the lines of the words' syllables, each once, in order
    int FLast = -1;
    std::vector<double> FWeights, FSums;
    // By line, at the draw being weighed: whether the filter allows it, and its weak-first weight.
    std::vector<char> FLineAllowed;
    std::vector<double> FLineWeights;
};

// The row of a word: one cell per character with its syllable.
TPracticeItem WordItem(const TWordEntry &word,
                       const std::function<AnsiString(const AnsiString &)> &codeOf);

// Where in a text: a line, and a byte of its program text.
struct TTextPlace
{
    size_t Line = 0;
    size_t Offset = 0;
};
// The place as the settings file keeps it: "line:characters", the characters before it in its
// line; older versions kept "line,piece", the piece of the line as it was cut, which still reads.
struct TKeptPlace
{
    size_t Line = 0;
    size_t Count = 0;
    bool Pieces = false; // Count counts pieces
};
// Always in characters; a text that is no place gives the start.
AnsiString PlaceText(const TKeptPlace &place);
TKeptPlace PlaceOf(const AnsiString &text);

// A text typed through in order, a part at a time: as much of a line as fits the row. Every
// character of the text is shown once, in order: what is not typed goes with the part it falls
// in, or leads the next one; a line is never broken before a closing mark or after an opening
// one, nor between a character and the marks that combine with it.
class TTextPractice
{
public:
    // The text, and where to go on from; a place beyond the text is the start, one beyond its line
    // the next line's start.
    void Reset(std::shared_ptr<const TTextBook> book, const TKeptPlace &place);
    bool Empty() const { return !FBook || FBook->Empty(); }
    // The syllable typed next, as the settings keep it.
    TKeptPlace Kept() const;
    // The part from the place on, with the text's blank lines passed over; at the end of the text
    // it starts over, and says so in the item's note. Cells are taken while their widths (by
    // width) fit room; a first unbreakable run wider than the row is cut where it fills it.
    TPracticeItem Next(const std::function<int(const TPromptCell &)> &width, int room,
                       const std::function<AnsiString(const AnsiString &)> &codeOf);
    // So many syllables of the part Next gave are typed: the place is the next one.
    void Typed(size_t count);
    // The part Next gave is typed through: the place moves beyond it. True when that ends a line.
    bool Done();

private:
    std::shared_ptr<const TTextBook> FBook;
    TTextPlace FPlace, FPartEnd, FAt;
    std::vector<TTextPlace> FSyllables; // of the part's prompt
};
