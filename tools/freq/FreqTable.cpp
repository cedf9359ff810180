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
    std::string line;
    while (std::getline(unihan, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream fields(line);
        std::string code, field;
        if (!std::getline(fields, code, '\t') || !std::getline(fields, field, '\t') ||
            field != "kHanyuPinlu" || code.rfind("U+", 0) != 0)
            continue;
        const char32_t character = char32_t(std::stoul(code.substr(2), nullptr, 16));
        if (!IsSimplified(character))
            continue;
        std::string reading;
        while (fields >> reading) { // "dì(157)"
            const size_t open = reading.find('(');
            if (open == std::string::npos || reading.back() != ')')
                continue;
            const auto found = bySyllable.find(ToneFree(reading.substr(0, open)));
            if (found == bySyllable.end())
                continue; // an interjection (ng, hm) or erhua r outside the list
            const long long count = std::stoll(reading.substr(open + 1));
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

    std::vector<TFreqEntry> table;
    for (const std::string &s : syllables) {
        std::vector<TCharCount> chars = bySyllable[s];
        std::stable_sort(chars.begin(), chars.end(), [](const TCharCount &a, const TCharCount &b) {
            return a.Count != b.Count ? a.Count > b.Count : a.Code < b.Code;
        });
        TFreqEntry entry;
        entry.Syllable = s;
        for (const TCharCount &c : chars)
            entry.Weight += c.Count;
        entry.Weight = std::max(entry.Weight, floor);
        for (int i = 0; i < int(chars.size()) && i < maxCharacters; ++i)
            entry.Characters += Utf8Of(chars[i].Code);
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
