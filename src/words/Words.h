#pragma once

#include "toolkit/Text.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Words and their readings, and a text cut into them.

// A line of the word table: a word of 2 to 4 Chinese characters or a single character, one of its
// readings, and how often the dictionary gives that reading.
struct TWordEntry
{
    AnsiString Text;      // program text, each character two bytes
    AnsiString Syllables; // separated by blanks: "yin hang"
    long long Weight = 0;
    long long Frequency = -1; // of the text in running text; -1 where the line gives none
    AnsiString Tag = {};      // its part of speech in running text ("v", "ad"); may be empty
    // How common the word is: its frequency where the table gives frequencies, else its weight.
    long long Common = 0;
};

// Words that running text has fewer times than this are phrases an input method keeps (太有, 其所)
// or rare names: they are not practised as words.
constexpr long long kLeastWordFrequency = 10;

// The word table "words.txt" beside py.txt: one "text=syllables=weight" a line, or
// "text=syllables=weight=frequency=tag", GBK or UTF-8 as every data file.
class TWordTable
{
public:
    // Replaces the table with the file's. A missing file, an empty one, or one with a line that is
    // not one to four Chinese characters, as many syllables and a whole weight leaves the table
    // empty and gives the message for the user, naming the file.
    bool LoadFromFile(const AnsiString &fileName, AnsiString &message);
    bool Empty() const { return FEntries.empty(); }
    // Whether the lines give frequencies in running text.
    bool HasFrequencies() const { return FHasFrequencies; }
    // Every line, in the file's order.
    const std::vector<TWordEntry> &Entries() const { return FEntries; }
    // The most weighted reading of text (one to four characters), or nullptr when the table has
    // none.
    const TWordEntry *Find(const AnsiString &text) const;
    // The reading syllables of text, or nullptr when the table lacks it.
    const TWordEntry *Find(const AnsiString &text, const AnsiString &syllables) const;
    // The same for the length bytes at text, with how likely text is as a word of running text,
    // as a logarithm: its readings' weights together, each with one added, over all weights; for
    // text the table lacks, below every text it has. The cut of a text into words with the
    // greatest sum of these is its most likely. Where the table gives frequencies, a text weighs its
    // frequency, with one added.
    const TWordEntry *Find(const char *text, size_t length, double &score) const;

private:
    // The index of the texts: open addressing over their bytes packed into a number (a text of
    // the table is at most eight bytes, none of them 0), the slots a power of two.
    struct TSlot
    {
        std::uint64_t Key = 0;   // 0: empty
        std::uint32_t Entry = 0; // the most weighted reading
        std::uint32_t First = 0; // the first reading in the file; FNext leads to the others
        double Score = 0;
    };
    const TSlot *Slot(const char *text, size_t length) const;

    std::vector<TSlot> FSlots;
    std::vector<TWordEntry> FEntries;
    static constexpr std::uint32_t kNone = ~std::uint32_t(0);
    std::vector<std::uint32_t> FNext; // by entry: the next reading of its text, or kNone
    double FUnknownScore = 0;
    bool FHasFrequencies = false;
};

// A piece of a line of text: a word or a single character with its reading, or a run of what is
// not Chinese (punctuation, Latin, digits, blanks), or a Chinese character the table cannot read;
// those two are shown and not typed.
struct TTextPiece
{
    std::uint32_t Start = 0, Length = 0; // bytes of the line's text
    const TWordEntry *Reading = nullptr; // in the table that read the line; nullptr: not typed
};

// A line of text (program text, without its line end) and its pieces in order, which cover it.
// The pieces' readings point into the table that read it, so they last as long as it does.
struct TTextLine
{
    AnsiString Text;
    std::vector<TTextPiece> Pieces;

    AnsiString TextOf(const TTextPiece &piece) const
    {
        return Text.substr(piece.Start, piece.Length);
    }
};

// The words practised under 词语, the most common first: those of two to four characters; where the
// table gives frequencies, only those running text has at least kLeastWordFrequency times, each in
// its most weighted reading.
std::vector<const TWordEntry *> PracticeWords(const TWordTable &table);

// The syllables a piece is typed with, in order; none for a piece that is not typed.
std::vector<AnsiString> SyllablesOf(const TTextPiece &piece);

// Whether the character of length bytes at text[i] is a Chinese character: an ideograph of GBK
// (GB 2312's, GBK's added ones, 〇) or one GB18030 writes in four bytes.
bool IsChineseCharacter(const AnsiString &text, size_t i, size_t length);

// Cuts a line of program text (without its line end) into pieces. Each run of Chinese characters
// is cut into the words of the table so that the sum of their scores is greatest (a dynamic
// programme over the run), so a character reads as the word it is part of reads it; a character
// in no word takes its most weighted reading.
TTextLine ReadLine(const TWordTable &table, const AnsiString &text);
// The lines of a text (ended by CR LF, LF or CR), each cut by ReadLine.
std::vector<TTextLine> ReadText(const TWordTable &table, const AnsiString &text);
