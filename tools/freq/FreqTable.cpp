#include "FreqTable.h"

#include <QString>
#include <QStringEncoder>

#include <algorithm>
#include <map>
#include <sstream>

namespace {

struct TCharCount
{
    char32_t Code;
    long long Count;
};

// A character as a candidate to stand for a syllable: the better ones sort first.
struct TCandidate
{
    char32_t Code;
    long long Count; // of this syllable's readings of it
    bool Main;       // no other reading of the character is counted more often
    int Level;       // GB 2312's level: 1 for the 3,755 common characters, 2 for the rest
    bool Customary;  // the syllable is the character's kMandarin, its most customary reading
    bool operator<(const TCandidate &other) const
    {
        if (Main != other.Main)
            return Main;
        if (Level != other.Level)
            return Level < other.Level;
        if (Count != other.Count)
            return Count > other.Count;
        // The corpus gives 呐 the count of 呢; 呐's customary reading is na.
        if (Customary != other.Customary)
            return Customary;
        return Code < other.Code;
    }
};

std::string Utf8Of(char32_t code)
{
    return QString::fromUcs4(&code, 1).toStdString();
}

// GBK's two bytes for a character; empty for one it cannot write.
QByteArray GbkOf(const QString &character)
{
    QStringEncoder gbk("GBK", QStringConverter::Flag::Stateless);
    const QByteArray bytes = gbk.encode(character);
    return gbk.hasError() || bytes.size() != 2 ? QByteArray() : bytes;
}

// The simplified characters of GB 2312: both GBK bytes from A1 up. The corpus counts a
// traditional form (愛) as often as its simplified one (爱); counting both would double a
// syllable's weight and show the learner characters of the other script.
bool IsSimplified(char32_t code)
{
    const QByteArray bytes = GbkOf(QString::fromUcs4(&code, 1));
    return !bytes.isEmpty() && (unsigned char)bytes[0] >= 0xA1 && (unsigned char)bytes[1] >= 0xA1;
}

// GB 2312 puts its common characters in rows B0 to D7 (level 1), the others from D8 (level 2).
int GbLevel(char32_t code)
{
    const QByteArray bytes = GbkOf(QString::fromUcs4(&code, 1));
    return !bytes.isEmpty() && (unsigned char)bytes[0] <= 0xD7 ? 1 : 2;
}

} // namespace

std::string ToneFree(const std::string &reading)
{
    const QString decomposed =
        QString::fromStdString(reading).normalized(QString::NormalizationForm_D);
    std::string plain;
    for (int i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed[i];
        if (c.isMark())
            continue;
        // ü decomposes into u and a diaeresis (U+0308), whatever tone mark follows.
        const bool umlaut =
            c == u'u' && i + 1 < decomposed.size() && decomposed[i + 1] == u'\u0308';
        plain += umlaut ? 'v' : char(c.toLatin1());
    }
    return plain;
}

std::vector<TFreqEntry> BuildFreqTable(std::istream &unihan,
                                       const std::vector<std::string> &syllables, int maxCharacters)
{
    std::map<std::string, std::vector<TCharCount>> bySyllable;
    for (const std::string &s : syllables)
        bySyllable[s];
    // Each character's count of its most counted reading, listed or not (ng, hm, erhua r).
    std::map<char32_t, std::map<std::string, long long>> readings;
    std::map<char32_t, std::string> customary;
    std::string line;
    while (std::getline(unihan, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream fields(line);
        std::string code, field;
        if (!std::getline(fields, code, '\t') || !std::getline(fields, field, '\t') ||
            (field != "kHanyuPinlu" && field != "kMandarin") || code.rfind("U+", 0) != 0)
            continue;
        const char32_t character = char32_t(std::stoul(code.substr(2), nullptr, 16));
        if (!IsSimplified(character))
            continue;
        if (field == "kMandarin") { // "nà", or the mainland's reading, then Taiwan's
            std::string reading;
            fields >> reading;
            customary[character] = ToneFree(reading);
            continue;
        }
        std::string reading;
        while (fields >> reading) { // "dì(157)"
            const size_t open = reading.find('(');
            if (open == std::string::npos || reading.back() != ')')
                continue;
            const std::string plain = ToneFree(reading.substr(0, open));
            const long long count = std::stoll(reading.substr(open + 1));
            readings[character][plain] += count;
            const auto found = bySyllable.find(plain);
            if (found == bySyllable.end())
                continue; // an interjection (ng, hm) or erhua r outside the list
            // One character may have several tones of one syllable (dì, dí): counted together.
            auto &chars = found->second;
            const auto same = std::find_if(chars.begin(), chars.end(), [&](const TCharCount &c) {
                return c.Code == character;
            });
            if (same != chars.end())
                same->Count += count;
            else
                chars.push_back({character, count});
        }
    }

    long long total = 0;
    for (const auto &[syllable, chars] : bySyllable)
        for (const TCharCount &c : chars)
            total += c.Count;
    const long long floor =
        syllables.empty() ? 1 : std::max<long long>(1, total / (10 * (long long)syllables.size()));

    // Each syllable's candidates, best first: the characters read as it more than as anything else,
    // the common ones (GB 2312 level 1) before the others, each by count, then the rest the same
    // way.
    std::map<std::string, std::vector<TCandidate>> candidates;
    for (const std::string &s : syllables) {
        std::vector<TCandidate> &list = candidates[s];
        for (const TCharCount &c : bySyllable[s]) {
            long long most = 0;
            for (const auto &[plain, count] : readings[c.Code])
                most = std::max(most, count);
            const auto usual = customary.find(c.Code);
            list.push_back({c.Code, c.Count, c.Count >= most, GbLevel(c.Code),
                            usual != customary.end() && usual->second == s});
        }
        std::sort(list.begin(), list.end());
    }
    // The first character of each syllable, never the first of another: first those read as their
    // syllable most of all, then, for a syllable without one (dei: 得 is read de most), the best
    // of its characters that no other syllable has taken first.
    std::map<std::string, char32_t> first;
    std::map<char32_t, std::string> takenBy;
    for (const bool main : {true, false})
        for (const std::string &s : syllables) {
            if (first.count(s))
                continue;
            for (const TCandidate &c : candidates[s])
                if ((c.Main || !main) && !takenBy.count(c.Code)) {
                    first[s] = c.Code;
                    takenBy[c.Code] = s;
                    break;
                }
        }

    std::vector<TFreqEntry> table;
    for (const std::string &s : syllables) {
        TFreqEntry entry;
        entry.Syllable = s;
        for (const TCharCount &c : bySyllable[s])
            entry.Weight += c.Count;
        entry.Weight = std::max(entry.Weight, floor);
        // Every character the syllable has was taken first elsewhere: none shown rather than one
        // that stands for another syllable.
        const auto own = first.find(s);
        if (own != first.end() && maxCharacters > 0) {
            entry.Characters = Utf8Of(own->second);
            int listed = 1;
            for (const TCandidate &c : candidates[s])
                if (c.Code != own->second && listed < maxCharacters) {
                    entry.Characters += Utf8Of(c.Code);
                    ++listed;
                }
        }
        table.push_back(entry);
    }
    return table;
}

std::string FormatFreqTable(const std::vector<TFreqEntry> &table)
{
    std::string text;
    for (const TFreqEntry &entry : table) {
        std::string characters;
        const QString unicode = QString::fromStdString(entry.Characters);
        for (int i = 0; i < unicode.size(); ++i) {
            const int width = unicode[i].isHighSurrogate() ? 2 : 1;
            characters += GbkOf(unicode.mid(i, width)).toStdString();
            i += width - 1;
        }
        text += entry.Syllable + "=" + std::to_string(entry.Weight) + "=" + characters + "\r\n";
    }
    return text;
}
