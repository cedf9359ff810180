/*
 * Loads a word table, indexes it by text and uses it to cut lines of text into words with
 * readings. LoadFromFile checks the lines, then builds a hash index whose slots hold a logarithmic
 * score and the head of a chain of readings. ReadLine splits a line into Chinese and other runs;
 * CutRun cuts each Chinese run by those scores, and ReadInContext then gets the whole line.
 * Entries are handed out as pointers into FEntries, so loading the table again makes earlier
 * results, pieces included, unusable.
 */
#include "words/Words.h"

#include "core/simString.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"
#include "toolkit/Gb18030.h"
#include "words/Contexts.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

constexpr size_t kLongestWord = 4; // characters
constexpr size_t kLongestBytes = 2 * kLongestWord;

// Up to eight bytes as one number, the first the highest. No byte of a text is 0, so texts of
// different lengths differ too.
std::uint64_t Pack(const char *text, size_t length)
{
    // The two bytes 0xD6 0xD0 give 0xD6D0. Only an empty text gives 0, which is why Key 0 can mark
    // an empty slot. More than eight bytes would push the first ones out.
    std::uint64_t key = 0;
    for (size_t i = 0; i < length; ++i)
        key = key << 8 | static_cast<unsigned char>(text[i]);
    return key;
}

// The first slot to try for a key, of a power of two of slots (Fibonacci hashing).
size_t SlotOf(std::uint64_t key, size_t size)
{
    // The product wraps at 64 bits and its upper half is used. The mask reaches every slot only
    // because size is a power of two: for 8 slots it keeps three bits.
    return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (size - 1);
}

bool IsSyllables(std::string_view text, size_t count)
{
    size_t syllables = 0, length = 0;
    for (const char c : text) {
        if (c == ' ') {
            if (length == 0)
                return false;
            length = 0;
        } else if (c >= 'a' && c <= 'z' && length < 6) {
            if (length++ == 0)
                ++syllables;
        } else {
            return false;
        }
    }
    // A trailing blank leaves length at 0 and fails here; "yin hang" ends with length 4 and two
    // syllables.
    return length > 0 && syllables == count;
}

// A whole number, digits only.
bool ParseWeight(std::string_view text, long long &weight)
{
    // Fifteen digits fit a long long with room to spare, so the sum below cannot overflow.
    if (text.empty() || text.size() > 15)
        return false;
    weight = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        weight = weight * 10 + (c - '0');
    }
    return true;
}

// A part of speech: up to eight small letters, or none.
bool IsTag(std::string_view text)
{
    return text.size() <= 8 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The number of characters of text when it is one to four Chinese characters of two bytes each,
// else 0.
size_t ChineseCharacters(std::string_view text)
{
    if (text.empty() || text.size() % 2 != 0 || text.size() > 2 * kLongestWord)
        return 0;
    const AnsiString bytes(text);
    for (size_t i = 0; i < bytes.size(); i += 2)
        if (!IsLeadByte(bytes, i) || !IsChineseCharacter(bytes, i, 2))
            return 0;
    return bytes.size() / 2;
}

} // namespace

std::vector<AnsiString> SyllablesOf(const TTextPiece &piece)
{
    std::vector<AnsiString> parts;
    if (!piece.Reading)
        return parts;
    const AnsiString &syllables = piece.Reading->Syllables;
    // For "yin hang" the ends are 3 and 8, giving "yin" and "hang"; start is then 9, past the
    // size, and the loop stops.
    size_t start = 0;
    while (start < syllables.size()) {
        size_t end = syllables.find(' ', start);
        if (end == AnsiString::npos)
            end = syllables.size();
        parts.push_back(syllables.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool IsChineseCharacter(const AnsiString &text, size_t i, size_t length)
{
    if (length == 4) {
        const QString unicode = Gb18030::Decode(std::string_view(text).substr(i, 4));
        // A character beyond the basic plane decodes to a surrogate pair, one within it to a
        // single unit. Anything else becomes 0, which lies in none of the ranges below.
        const char32_t c = unicode.size() == 2 && unicode[0].isHighSurrogate()
                               ? QChar::surrogateToUcs4(unicode[0], unicode[1])
                               : (unicode.size() == 1 ? unicode[0].unicode() : 0);
        return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
               (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
    }
    if (length != 2)
        return false;
    return StartsWithHanzi(text.substr(i, 2)) || text.compare(i, 2, "\xA9\x96") == 0; // 〇
}

bool TWordTable::LoadFromFile(const AnsiString &fileName, AnsiString &message)
{
    // The old table goes first, and FSlots and FEntries are filled only after the whole file has
    // passed, so a refused file leaves no entries behind. Only a failed open is caught here; any
    // other exception passes to the caller.
    FSlots.clear();
    FEntries.clear();
    FNext.clear();
    FUnknownScore = 0;
    FHasFrequencies = false;
    AnsiString bytes;
    try {
        bytes = TextOfFile(ReadFileBytes(fileName));
    } catch (const EFOpenError &) {
        message = Ansi("找不到词库“") + fileName + Ansi("”。");
        return false;
    }
    std::vector<TWordEntry> entries;
    entries.reserve(bytes.size() / 16);
    const std::string_view all(bytes);
    size_t start = 0;
    for (int number = 1; start < all.size(); ++number) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        // text=syllables=weight, and optionally =frequency=tag.
        std::string_view fields[6];
        // Room for six fields lets a line with too many reach a count of 6 and be refused, instead
        // of the extra field passing unseen.
        size_t count = 0;
        for (size_t at = 0; count < 6;) {
            const size_t end = line.find('=', at);
            fields[count++] = line.substr(at, end == std::string_view::npos ? end : end - at);
            if (end == std::string_view::npos)
                break;
            at = end + 1;
        }
        TWordEntry entry;
        const size_t characters = count >= 3 ? ChineseCharacters(fields[0]) : 0;
        if (characters == 0 || (count != 3 && count != 5) ||
            !IsSyllables(fields[1], characters) || !ParseWeight(fields[2], entry.Weight) ||
            (count == 5 && (!ParseWeight(fields[3], entry.Frequency) || !IsTag(fields[4])))) {
            message = Ansi("词库“") + fileName + Ansi("”第 ") + std::to_string(number) +
                      Ansi(" 行有误。");
            return false;
        }
        entry.Text.assign(fields[0]);
        entry.Syllables.assign(fields[1]);
        entry.Tag.assign(count == 5 ? fields[4] : std::string_view());
        FHasFrequencies = FHasFrequencies || count == 5;
        entries.push_back(std::move(entry));
    }
    if (entries.empty()) {
        message = Ansi("词库“") + fileName + Ansi("”是空的。");
        return false;
    }

    // Each text's weights together first (or its frequency, which all its lines give alike), then
    // their share of all weights.
    size_t size = 1;
    // At least half the slots stay empty, which is what ends a probe for a text not yet there,
    // here and in Slot: 3 entries give 8 slots.
    while (size < 2 * entries.size())
        size *= 2;
    FSlots.assign(size, TSlot());
    FNext.assign(entries.size(), kNone);
    std::vector<std::uint32_t> last(size, kNone); // by slot: its text's last reading so far
    double total = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        TWordEntry &entry = entries[i];
        if (FHasFrequencies && entry.Frequency < 0)
            entry.Frequency = 0;
        entry.Common = FHasFrequencies ? entry.Frequency : entry.Weight;
        // One is added so that a text of weight 0 still has a logarithm, above that of an unknown
        // text.
        const double weight = double(entry.Common) + 1;
        const std::uint64_t key = Pack(entry.Text.data(), entry.Text.size());
        size_t at = SlotOf(key, FSlots.size());
        while (FSlots[at].Key != 0 && FSlots[at].Key != key)
            at = (at + 1) & (FSlots.size() - 1);
        TSlot &slot = FSlots[at];
        if (slot.Key == 0) {
            slot = {key, std::uint32_t(i), std::uint32_t(i), weight};
            total += weight;
        } else {
            // Without frequencies the readings add up: weights 30 and 10 score 31 + 11 = 42.
            if (!FHasFrequencies) {
                slot.Score += weight;
                total += weight;
            } else if (weight > slot.Score) {
                // Only the excess is added, so total stays the sum of the slots' scores:
                // frequencies 5 then 8 add 6, then 3.
                total += weight - slot.Score;
                slot.Score = weight;
            }
            // Hung on the end of the chain, so readings stay in file order. Below, the first of
            // equally weighted readings remains the slot's entry.
            FNext[last[at]] = std::uint32_t(i);
            if (entry.Weight > entries[slot.Entry].Weight)
                slot.Entry = std::uint32_t(i);
        }
        last[at] = std::uint32_t(i);
    }
    for (TSlot &slot : FSlots)
        if (slot.Key != 0)
            slot.Score = std::log(slot.Score / total);
    FUnknownScore = std::log(0.5 / total);
    FEntries = std::move(entries);
    return true;
}

const TWordTable::TSlot *TWordTable::Slot(const char *text, size_t length) const
{
    // Length 0 would pack to 0 and match an empty slot; more than eight bytes would lose their
    // first ones and could match another word.
    if (FSlots.empty() || length == 0 || length > kLongestBytes)
        return nullptr;
    const std::uint64_t key = Pack(text, length);
    for (size_t at = SlotOf(key, FSlots.size());; at = (at + 1) & (FSlots.size() - 1)) {
        if (FSlots[at].Key == key)
            return &FSlots[at];
        if (FSlots[at].Key == 0)
            return nullptr;
    }
}

const TWordEntry *TWordTable::Find(const AnsiString &text) const
{
    const TSlot *slot = Slot(text.data(), text.size());
    return slot ? &FEntries[slot->Entry] : nullptr;
}

const TWordEntry *TWordTable::Find(const AnsiString &text, const AnsiString &syllables) const
{
    const TSlot *slot = Slot(text.data(), text.size());
    for (std::uint32_t i = slot ? slot->First : kNone; i != kNone; i = FNext[i])
        if (FEntries[i].Syllables == syllables)
            return &FEntries[i];
    return nullptr;
}

std::vector<const TWordEntry *> PracticeWords(const TWordTable &table)
{
    std::vector<const TWordEntry *> words;
    for (const TWordEntry &entry : table.Entries()) {
        if (entry.Text.size() < 4) // two characters or more, each two bytes
            continue;
        if (!table.HasFrequencies()) {
            words.push_back(&entry);
            continue;
        }
        // The reading the word has in running text: where a rule gives it one wherever it
        // stands, that one, else its most weighted.
        const TWordEntry *anywhere = ReadingAnywhere(table, entry.Text);
        // Addresses are compared, so of a word's several lines no more than one is taken.
        if (entry.Frequency >= kLeastWordFrequency &&
            (anywhere ? anywhere : table.Find(entry.Text)) == &entry)
            words.push_back(&entry);
    }
    // The most common first; the file's order among equals.
    std::stable_sort(words.begin(), words.end(), [](const TWordEntry *a, const TWordEntry *b) {
        return a->Common > b->Common;
    });
    return words;
}

const TWordEntry *TWordTable::Find(const char *text, size_t length, double &score) const
{
    const TSlot *slot = Slot(text, length);
    score = slot ? slot->Score : FUnknownScore;
    return slot ? &FEntries[slot->Entry] : nullptr;
}

namespace {

// The run of Chinese characters starting at starts[0], one character from each start to the next,
// cut into pieces as ReadLine does.
void CutRun(const TWordTable &table, const std::vector<size_t> &starts, TTextLine &line)
{
    // The last element of starts is the end of the run, so n characters come with n + 1 elements.
    const size_t n = starts.size() - 1;
    // best[k]: the greatest score of the first k characters; from[k]: where its last piece starts,
    // and its reading (nullptr for a character the table cannot read).
    std::vector<double> best(n + 1, -HUGE_VAL);
    std::vector<size_t> from(n + 1, 0);
    std::vector<const TWordEntry *> reading(n + 1, nullptr);
    best[0] = 0;
    for (size_t i = 0; i < n; ++i) {
        for (size_t length = 1; length <= kLongestWord && i + length <= n; ++length) {
            double score = 0;
            const TWordEntry *entry =
                table.Find(line.Text.data() + starts[i], starts[i + length] - starts[i], score);
            // An unknown single character is let through with the unknown score, so each position
            // can be reached and the run always has a cut.
            if (!entry && length > 1)
                continue;
            // With single characters at -5 and -6 and their word at -8, best[2] becomes -8 and the
            // later -11 does not replace it. On equal scores the cut found first, whose last piece
            // is longer, stays.
            if (best[i] + score > best[i + length]) {
                best[i + length] = best[i] + score;
                from[i + length] = i;
                reading[i + length] = entry;
            }
        }
    }
    std::vector<TTextPiece> &pieces = line.Pieces;
    const size_t first = pieces.size();
    // Walks back from the end, so the pieces come out last first; only this run's are then turned
    // round, and those of earlier runs stay put.
    for (size_t k = n; k > 0; k = from[k])
        pieces.push_back({std::uint32_t(starts[from[k]]),
                          std::uint32_t(starts[k] - starts[from[k]]), reading[k]});
    std::reverse(pieces.begin() + std::ptrdiff_t(first), pieces.end());
}

} // namespace

TTextLine ReadLine(const TWordTable &table, const AnsiString &text)
{
    TTextLine line;
    line.Text = text;
    std::vector<size_t> starts; // of the Chinese characters of the current run
    size_t runStart = 0;
    bool chineseRun = false;
    // Called where the kind of run changes and once at the end. An empty run adds nothing, as when
    // a line opens with a Chinese character.
    const auto endRun = [&](size_t end) {
        if (chineseRun) {
            starts.push_back(end);
            CutRun(table, starts, line);
            starts.clear();
        } else if (end > runStart) {
            line.Pieces.push_back(
                {std::uint32_t(runStart), std::uint32_t(end - runStart), nullptr});
        }
        runStart = end;
    };
    for (size_t i = 0; i < text.size();) {
        const size_t length = CharLength(text, i);
        const bool chinese = length > 1 && IsChineseCharacter(text, i, length);
        if (chinese != chineseRun) {
            endRun(i);
            chineseRun = chinese;
        }
        if (chinese)
            starts.push_back(i);
        i += length;
    }
    endRun(text.size());
    ReadInContext(table, line);
    return line;
}

std::vector<TTextLine> ReadText(const TWordTable &table, const AnsiString &text)
{
    std::vector<TTextLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == AnsiString::npos)
            end = text.size();
        lines.push_back(ReadLine(table, text.substr(start, end - start)));
        // CR LF is stepped over as one end: "a\r\n\r\nb" gives "a", an empty line and "b". A line
        // end that closes the text adds no further line.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}
