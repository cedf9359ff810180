/*
 * Turns dictionary text into the lines of a word table, and those lines into GBK text.
 * BuildWordTable filters, merges and orders the entries; ReadRunningWords parses a separate
 * frequency list, and AddRunningWords joins the two results and reorders them. FormatWordTable
 * comes last and works with or without that join, since a frequency left at -1 drops the last two
 * fields. Text stays UTF-8 until then, but BuildWordTable already tests words with GbkOf, so its
 * lines can be written in GBK.
 */
#include "WordTable.h"

#include <QString>
#include <QStringEncoder>

#include <algorithm>
#include <map>
#include <sstream>

namespace {

// The ideographs: the unified ones, their extensions and compatibility forms, and 〇.
bool IsIdeograph(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF) || c == 0x3007;
}

// GBK's bytes for text, two a character; empty when GBK cannot write one of them so.
QByteArray GbkOf(const QString &text)
{
    QStringEncoder gbk("GBK", QStringConverter::Flag::Stateless);
    const QByteArray bytes = gbk.encode(text);
    // text.size() counts UTF-16 units: 银行 has 2 and must give 4 bytes, while an ASCII letter gives
    // 1 byte instead of 2 and fails.
    return gbk.hasError() || bytes.size() != 2 * text.size() ? QByteArray() : bytes;
}

std::vector<std::string> Split(const std::string &text)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    std::string part;
    // Extraction skips runs of white space, so no part is ever empty, and blank text gives no
    // parts.
    while (in >> part)
        parts.push_back(part);
    return parts;
}

} // namespace

std::string OurSyllable(const std::string &syllable)
{
    if (syllable == "lue")
        return "lve";
    if (syllable == "nue")
        return "nve";
    return syllable;
}

std::vector<TWordLine> BuildWordTable(std::istream &dictionary,
                                      const std::set<std::string> &syllables,
                                      TWordTableCounts *counts)
{
    // Takes the counts when the caller passes none, so the code below needs no null checks.
    TWordTableCounts own;
    TWordTableCounts &count = counts ? *counts : own;
    count = TWordTableCounts();
    std::vector<TWordLine> table;
    std::string line;
    bool inHeader = true;
    while (std::getline(dictionary, line)) {
        // A carriage return left in place would keep "..." from matching and turn a weight into a
        // non-number.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The "..." line itself is consumed here too; input without one is all header and yields
        // an empty table.
        if (inHeader) {
            inHeader = line != "...";
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string text, pinyin, weight;
        if (!std::getline(fields, text, '\t') || !std::getline(fields, pinyin, '\t'))
            continue;
        std::getline(fields, weight, '\t');
        // UTF-32 makes size() the number of characters: 银行 is 6 bytes in UTF-8 but 2 here.
        const std::u32string characters = QString::fromStdString(text).toStdU32String();
        if (characters.empty())
            continue;
        if (characters.size() > 4) {
            ++count.TooLong;
            continue;
        }
        const QString unicode = QString::fromStdString(text);
        if (!std::all_of(characters.begin(), characters.end(), IsIdeograph) ||
            GbkOf(unicode).isEmpty()) {
            ++count.NotChinese;
            continue;
        }
        std::vector<std::string> parts = Split(pinyin);
        std::string ours;
        // One syllable a character: "yin hang" fits 银行. The loop stops at the first unlisted
        // syllable, and the partial reading is then dropped.
        bool known = parts.size() == characters.size();
        for (size_t i = 0; known && i < parts.size(); ++i) {
            const std::string syllable = OurSyllable(parts[i]);
            known = syllables.count(syllable) > 0;
            ours += (i ? " " : "") + syllable;
        }
        if (!known) {
            ++count.OtherSyllables;
            continue;
        }
        // A weight that is missing or not a whole number counts as 0, as the dictionary reads it.
        long long value = 0;
        // all_of is true for an empty string, on which stoll would throw, hence the separate test.
        if (!weight.empty() &&
            std::all_of(weight.begin(), weight.end(), [](char c) { return c >= '0' && c <= '9'; }))
            value = std::stoll(weight);
        table.push_back({text, ours, value});
    }
    // The same word with the same reading twice counts once, with both weights.
    std::map<std::pair<std::string, std::string>, long long> weights;
    for (const TWordLine &entry : table)
        weights[{entry.Text, entry.Syllables}] += entry.Weight;
    std::vector<TWordLine> merged;
    for (const auto &[key, weight] : weights)
        merged.push_back({key.first, key.second, weight});
    // The map yields lines by text, then reading; a stable sort keeps that order among equal
    // weights.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const TWordLine &a, const TWordLine &b) { return a.Weight > b.Weight; });
    // Counts merged lines, whereas the other counts are of input lines: one word and reading given
    // twice, with weights 5 and 3, is one line of weight 8.
    count.Kept = int(merged.size());
    return merged;
}

std::map<std::string, TRunningWord> ReadRunningWords(std::istream &list)
{
    std::map<std::string, TRunningWord> words;
    std::string line;
    while (std::getline(list, line)) {
        const std::vector<std::string> fields = Split(line);
        // At most 15 digits always fit a long long, so stoll below cannot overflow.
        if (fields.size() < 2 || fields[1].size() > 15 ||
            !std::all_of(fields[1].begin(), fields[1].end(),
                         [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // A word listed again overwrites its earlier entry; nothing is summed.
        TRunningWord &word = words[fields[0]];
        word.Frequency = std::stoll(fields[1]);
        word.Tag = fields.size() > 2 && std::all_of(fields[2].begin(), fields[2].end(), [](char c) {
                       return c >= 'a' && c <= 'z';
                   }) ? fields[2] : std::string();
    }
    return words;
}

std::vector<TWordLine> AddRunningWords(std::vector<TWordLine> table,
                                       const std::map<std::string, TRunningWord> &words)
{
    for (TWordLine &line : table) {
        // The lookup is by text alone, so all readings of a word get the same frequency and tag.
        const auto found = words.find(line.Text);
        line.Frequency = found == words.end() ? 0 : found->second.Frequency;
        line.Tag = found == words.end() ? std::string() : found->second.Tag;
    }
    // Stable, so lines of equal frequency, such as all those at 0, stay in order of weight.
    std::stable_sort(table.begin(), table.end(), [](const TWordLine &a, const TWordLine &b) {
        return a.Frequency > b.Frequency;
    });
    return table;
}

std::string FormatWordTable(const std::vector<TWordLine> &table)
{
    std::string text;
    for (const TWordLine &entry : table) {
        text += GbkOf(QString::fromStdString(entry.Text)).toStdString() + "=" + entry.Syllables +
                "=" + std::to_string(entry.Weight);
        // 0 still writes both fields: a word the list lacks ends in "=0=", with an empty tag.
        if (entry.Frequency >= 0)
            text += "=" + std::to_string(entry.Frequency) + "=" + entry.Tag;
        text += "\r\n";
    }
    return text;
}
