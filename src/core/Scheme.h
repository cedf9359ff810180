#pragma once

#include "toolkit/StringList.h"
#include "toolkit/Text.h"

#include <vector>

// The keys of the keyboard picture: the 26 letters and the ; key right of L. Tables over all keys
// are indexed by key slot: a letter at its place in the alphabet (a = 0, z = 25), the ; key last.
constexpr int kKeyCount = 27;
constexpr int kSemicolonSlot = 26;

// The slot of the key a typed byte names: a letter of either case or ";"; -1 for any other byte.
int KeySlotOf(char c);
// The slot of the key of text's first byte; -1 for an empty text.
inline int KeySlotOf(const AnsiString &text)
{
    return text.empty() ? -1 : KeySlotOf(text[0]);
}
// The character on the key of a slot: its capital letter, or ";".
char KeyLetter(int slot);
// Whether a byte of a code is typed with one of the keys: a letter of either case, or ";".
bool IsKeyByte(char c);

// Where a scheme's lines go. The lists are the caller's; labels has kKeyCount entries.
struct TSchemeTables
{
    TStringList &Parts;         // initials zh, ch, sh and finals ...
    TStringList &PartKeys;      // ... and the key code of each, at the same index
    TStringList &Syllables;     // syllables a line gives whole ('ang=ah) ...
    TStringList &SyllableCodes; // ... and their two-key codes, at the same index
    AnsiString *Labels;         // each key's Chinese label, by key slot
};

// What a line of a scheme file is. Its fields are cut at every "=" as SplitByChar does.
enum class TSchemeLine {
    Empty,
    Label,       // 秋=q: a key's label
    Part,        // iu=q: an initial or a final and its key code
    Syllable,    // 'ang=ah: a syllable given whole, the marker ' first, and its two keys
    Broken,      // not empty, but no key field
    BadLabel,    // a label for a text that names no key
    BadPart,     // a part whose key field is not one key
    BadSyllable, // a whole syllable without a syllable or without exactly two keys
    NulByte,     // holds a NUL byte, which no text of a scheme has
};
TSchemeLine ClassifySchemeLine(const AnsiString &line, TStringList &fields);
// Whether the loader leaves a line of that kind out: it gives nothing it could use.
bool IsSkippedLine(TSchemeLine kind);

// The file of scheme name in the scheme folder beside the executable. Raises EFOpenError for a
// name that would reach outside that folder.
AnsiString SchemeFileName(const AnsiString &name);

// "py.txt" beside the executable into syllables, in file order. Raises EFOpenError when it cannot
// be read, and Exception for a file larger than kSyllableListLimit (DataLimits.h), before reading.
void LoadSyllableList(TStringList &syllables);

// The lines of a scheme file in file order, read as any text file (UTF-8 or GBK), but a NUL byte
// stays in its line instead of ending the file. Raises EFOpenError when the file cannot be read,
// and Exception for a file larger than kSchemeLimit (DataLimits.h), before reading it.
void ReadSchemeLines(const AnsiString &fileName, TStringList &lines);

// Loads scheme name into the tables: the lines it can use into lines, sorted, then each line in
// that order. Parts and syllables are emptied first; labels are only ever replaced. The numbers
// (from 1) of the lines left out (IsSkippedLine) go into skipped when given, in file order.
// Raises as ReadSchemeLines, and EFOpenError for a name that is no file name of the folder.
void LoadSchemeFile(const AnsiString &name, TStringList &lines, const TSchemeTables &tables,
                    std::vector<int> *skipped = nullptr);
// The same for the scheme file fileName, wherever it lies.
void LoadSchemeLines(const AnsiString &fileName, TStringList &lines, const TSchemeTables &tables,
                     std::vector<int> *skipped = nullptr);
// Fills the tables from lines in their order; lines the loader skips add nothing.
void FillSchemeTables(const TStringList &lines, const TSchemeTables &tables);

// For a message: "第 3、7 和 9 行", the first numbers only of a long list.
AnsiString LineNumbersText(const std::vector<int> &numbers);

struct TScheme;
// Loads the scheme chosen, with the lines of syllables it answers with two keys. When its file is
// missing, cannot be read or is too large, or when lines of it were skipped and the rest gives none
// of syllables (when there are any) a two-key code, the first shipped scheme that can be used is
// loaded instead: 鹤氏双拼, then the others as they ship. The scheme's Message tells the learner
// so, and names the lines skipped. Raises Exception when none can be used.
TScheme LoadUsableScheme(const AnsiString &chosen, const TStringList &syllables);

// The code the tables give a syllable: the code of a line that gives it whole; otherwise the key
// of its initial (zh, ch or sh looked up, any other first letter its own key) and then the key of
// the rest looked up as a final, each adding nothing when not found.
AnsiString SchemeCode(const TSchemeTables &tables, const AnsiString &syllable);
// The keys of a code as the picture names them, a blank between: "V L", "X ;".
AnsiString KeysNamed(const AnsiString &code);
// How the tables type a syllable, for the learner who asks: its pinyin, then each part and its
// key, "chuan：ch → I，uan → R"; a syllable a line gives whole, or one without a code of two keys,
// with the keys it has, "ang：ang → A H".
AnsiString CodeExplained(const TSchemeTables &tables, const AnsiString &syllable);
// The part of syllable its second key types, and that key: "i → I" for qi under a scheme that
// puts i on I; a syllable the scheme gives whole, with both its keys ("ai → A I").
AnsiString SecondKeyExplained(const TSchemeTables &tables, const AnsiString &syllable);
// A syllable's components: the initial (zh, ch, sh or one consonant; empty for a syllable that
// starts with a vowel) and the final (the rest, or the whole syllable when there is no initial).
void SplitSyllable(const AnsiString &syllable, AnsiString &initial, AnsiString &final);
// Whether a letter is an initial of its own (b, p, m... the first of zh, ch and sh among them).
bool IsConsonantInitial(char c);
// Whether a code can be typed into the answer box: exactly two key bytes, a ; only where the
// scheme shows the ; key (semicolonKey, from UsesSemicolonKey).
bool IsTwoKeyCode(const AnsiString &code, bool semicolonKey);
// Whether the tables put a part, a label or a whole syllable's key on the ; key.
bool UsesSemicolonKey(const TSchemeTables &tables);

// The lines of syllables whose code under the tables is two keys, each syllable looked up once.
std::vector<int> AnswerableLines(const TSchemeTables &tables, const TStringList &syllables);

// A scheme loaded: its name, its lines (sorted) and what they put where, and the syllables of
// the syllable list it types with two keys. A scheme drilled stays at one address for the
// window's life, so that the keyboard view can keep its lists; another is moved into it.
struct TScheme
{
    AnsiString Name; // a file name in the scheme folder, without ".txt"
    TStringList Lines, Parts, PartKeys, Syllables, SyllableCodes;
    AnsiString Labels[kKeyCount];
    std::vector<int> Answerable; // lines of the syllable list it answers with two keys
    AnsiString Message;          // what the learner is told of its loading; empty when all went well

    TSchemeTables Tables() { return {Parts, PartKeys, Syllables, SyllableCodes, Labels}; }
    // The tables' lists are written by the loaders only; reading goes through this.
    TSchemeTables Tables() const { return const_cast<TScheme *>(this)->Tables(); }
    // The code the scheme gives a syllable (SchemeCode).
    AnsiString Code(const AnsiString &syllable) const { return SchemeCode(Tables(), syllable); }
    bool SemicolonKey() const { return UsesSemicolonKey(Tables()); }
};
// Loads the scheme file fileName, to be used as name, as LoadSchemeLines does, with the lines of
// syllables it can drill. Raises Exception with a message for the user when the file cannot be
// read or is too large, or no syllable gets a code of two keys.
TScheme LoadSchemeToDrill(const AnsiString &fileName, const AnsiString &name,
                          const TStringList &syllables);
