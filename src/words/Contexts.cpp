#include "words/Contexts.h"

#include <array>
#include <iterator>
#include <string_view>

namespace {

// Kept as data: a character or word standing alone, the reading its context calls for, and the
// context. A rule that keeps the usual reading comes first where a later one would overreach.
const TContextRule kRules[] = {
    // 还 is hai (still) unless it is given back.
    {"还", "huan", "", "", "", "", true},
    {"还", "huan", "", "钱|书|债|款|账|贷|清"},
    {"还", "huan", "没|未|不|要|去|来|就|再", "我|你|他|她|它|您|人家"},
    // 得 is de after a verb (跑得快, 得到), dei (must) after who must and before what is done.
    {"得", "de", "", "了|到|着|过"},
    {"得", "dei", "", "", "r|nr", "v|d|p|t|a|z"},
    {"得", "dei", "就|还|也|都|总|又|可|才|先|非|总是|还是", "", "", "v|d|p|t|a|z"},
    // 地 is de after a manner: a doubled word (慢慢地), an adjective or adverb before a verb.
    {"地", "de", "", "", "", "", false, true},
    {"地", "de", "", "", "a|b|d|z|i|l", "v|p|d|a"},
    // Manners the word list tags otherwise.
    {"地", "de",
     "大声|小声|开心|兴奋|满意|得意|生气|小心|礼貌|热情|使劲|拼命|用力|害怕|担心|勉强|安静"},
    // 长 is zhang (grow) before what growing gives.
    {"长", "zhang", "", "得|出|高|胖|满|着|成|大"},
    // 着 is zhao (reach, fall asleep) before 了 and after 不.
    {"着", "zhao", "", "了"},
    {"着", "zhao", "不"},
    // 了 is liao (can) closing 得了, 不了, or before the particle that asks.
    {"了", "liao", "得|不", "", "", "", true},
    {"了", "liao", "得|不", "吗|吧|呢"},
    // 行 is hang (a row) after a number.
    {"行", "hang", "一|二|两|三|四|五|六|七|八|九|十|几|每|百|千|第"},
    // 重 is chong (again) before a verb, zhong (heavy) after a degree.
    {"重", "zhong", "很|太|更|最|好|真|挺|多|不|较|这么|那么|非常|特别|比较|有点"},
    {"重", "chong", "", "", "", "v"},
    // 朝阳 is zhao yang (the morning sun) as a thing seen.
    {"朝阳", "zhao yang", "的|轮"},
    // 调 is diao (move someone) before where to.
    {"调", "diao", "", "走|往|去|离|任"},
    // 觉 is jiao (sleep) as a sleep had.
    {"觉", "jiao", "一|午|好|个|懒|大"},
    // 系 is ji (tie) before what is tied.
    {"系", "ji", "", "上|好|紧|鞋带|领带|安全带|扣子"},
    // Words the dictionary weighs wrong wherever they stand.
    {"暖和", "nuan huo"},
    {"着想", "zhuo xiang"},
    {"着陆", "zhuo lu"},
    // 薄 is bao (thin) after a degree.
    {"薄", "bao", "很|太|更|最|好|真|挺|这么|那么|有点|比较|特别|非常"},
};

// The '|'-separated texts of list (UTF-8), as program text.
std::vector<AnsiString> Alternatives(const char *list, bool convert)
{
    std::vector<AnsiString> parts;
    const std::string_view all(list);
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('|', start);
        if (end == std::string_view::npos)
            end = all.size();
        const std::string part(all.substr(start, end - start));
        if (!part.empty())
            parts.push_back(convert ? Ansi(part.c_str()) : AnsiString(part));
        start = end + 1;
    }
    return parts;
}

// A rule in program text.
struct TRule
{
    AnsiString Text, Reading;
    std::vector<AnsiString> Before, After, BeforeTag, AfterTag;
    bool AtEnd, Doubled;
};

// Whether text ends (or starts) with one of parts; true when there are none.
bool Matches(const std::vector<AnsiString> &parts, const AnsiString &text, bool ends)
{
    if (parts.empty())
        return true;
    for (const AnsiString &part : parts)
        if (part.size() <= text.size() &&
            text.compare(ends ? text.size() - part.size() : 0, part.size(), part) == 0)
            return true;
    return false;
}

// Whether tag starts with one of tags; true when there are none.
bool TagMatches(const std::vector<AnsiString> &tags, const AnsiString &tag)
{
    if (tags.empty())
        return true;
    for (const AnsiString &part : tags)
        if (tag.compare(0, part.size(), part) == 0)
            return true;
    return false;
}

// Whether text (program text, two bytes a character) ends with AA or ABAB.
bool EndsDoubled(const AnsiString &text)
{
    const size_t n = text.size();
    if (n >= 4 && text.compare(n - 2, 2, text, n - 4, 2) == 0)
        return true;
    return n >= 8 && text.compare(n - 4, 4, text, n - 8, 4) == 0;
}

// The rules in program text, converted once.
const std::vector<TRule> &Rules()
{
    static const std::vector<TRule> rules = [] {
        std::vector<TRule> all;
        for (const TContextRule &rule : kRules)
            all.push_back({Ansi(rule.Text), rule.Reading, Alternatives(rule.Before, true),
                           Alternatives(rule.After, true), Alternatives(rule.BeforeTag, false),
                           Alternatives(rule.AfterTag, false), rule.AtEnd, rule.Doubled});
        return all;
    }();
    return rules;
}

} // namespace

const std::vector<TContextRule> &ContextRules()
{
    static const std::vector<TContextRule> rules(std::begin(kRules), std::end(kRules));
    return rules;
}

int ContextRuleOf(const TTextLine &line, size_t i)
{
    const std::vector<TRule> &rules = Rules();
    // Most pieces are no rule's text: their first byte tells at once.
    static const std::array<bool, 256> firstBytes = [&rules] {
        std::array<bool, 256> bytes{};
        for (const TRule &rule : rules)
            bytes[static_cast<unsigned char>(rule.Text[0])] = true;
        return bytes;
    }();
    const std::vector<TTextPiece> &pieces = line.Pieces;
    const auto chinese = [&](size_t k) { return pieces[k].Reading != nullptr; };
    if (i >= pieces.size() || !chinese(i) || pieces[i].Length > 8 ||
        !firstBytes[static_cast<unsigned char>(line.Text[pieces[i].Start])])
        return -1;
    const TTextPiece &piece = pieces[i];
    AnsiString before, after, tagBefore, tagAfter;
    bool near = false; // whether the context around the piece is read yet
    for (size_t r = 0; r < rules.size(); ++r) {
        const TRule &rule = rules[r];
        if (line.Text.compare(piece.Start, piece.Length, rule.Text) != 0)
            continue;
        if (!near) {
            // The Chinese text around the piece: up to four characters each side.
            for (size_t k = i; k > 0 && chinese(k - 1) && before.size() < 8; --k)
                before.insert(0, line.TextOf(pieces[k - 1]));
            for (size_t k = i + 1; k < pieces.size() && chinese(k) && after.size() < 8; ++k)
                after += line.TextOf(pieces[k]);
            if (i > 0 && chinese(i - 1))
                tagBefore = pieces[i - 1].Reading->Tag;
            if (i + 1 < pieces.size() && chinese(i + 1))
                tagAfter = pieces[i + 1].Reading->Tag;
            near = true;
        }
        if (Matches(rule.Before, before, true) && Matches(rule.After, after, false) &&
            TagMatches(rule.BeforeTag, tagBefore) && TagMatches(rule.AfterTag, tagAfter) &&
            (!rule.AtEnd || after.empty()) && (!rule.Doubled || EndsDoubled(before)))
            return int(r);
    }
    return -1;
}

const TWordEntry *ReadingAnywhere(const TWordTable &table, const AnsiString &text)
{
    for (const TRule &rule : Rules())
        if (rule.Text == text && rule.Before.empty() && rule.After.empty() &&
            rule.BeforeTag.empty() && rule.AfterTag.empty() && !rule.AtEnd && !rule.Doubled)
            return table.Find(text, rule.Reading);
    return nullptr;
}

void ReadInContext(const TWordTable &table, TTextLine &line)
{
    for (size_t i = 0; i < line.Pieces.size(); ++i) {
        const int rule = ContextRuleOf(line, i);
        if (rule < 0)
            continue;
        const TContextRule &found = ContextRules()[size_t(rule)];
        if (const TWordEntry *reading = table.Find(line.TextOf(line.Pieces[i]), found.Reading))
            line.Pieces[i].Reading = reading;
    }
}
