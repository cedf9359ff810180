/*
 * Turns a scheme's record into the figures of a progress view: a coloured grid of syllables by
 * initial and final, a tint for each key, a point for each of the last days, counts by group and
 * the weakest syllables. BuildProgress drives it, taking the grid from BuildGrid and the days from
 * LastDays. The colours come from the one scale in ConfidenceColor, mixed towards white where
 * answers are few. Syllables without a two-key code still get a cell in the grid, but are left out
 * of the groups and the weakest list.
 */
#include "progress/ProgressModel.h"

#include "record/Attempt.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace {

const char *const kInitials[] = {"b", "p", "m",  "f",  "d",  "t", "n", "l", "g", "k", "h", "j",
                                 "q", "x", "zh", "ch", "sh", "r", "z", "c", "s", "y", "w"};

// The scale's colours at confidence 0, 0.25, 0.5, 0.75 and 1.
constexpr TColor kScale[] = {0xD7191C, 0xFDAE61, 0xFFFFBF, 0xA6D96A, 0x1A9641};
constexpr double kPaleWhite = 0.6; // share of white in a pale colour
// With fewer answers than this, a header or cell takes the pale form of its colour, as its
// confidence rests on little.
constexpr int kFewAnswers = 3;

// Blends red, green and blue separately; share 0 gives from and 1 gives to. The share must stay
// within 0 to 1, or a channel could spill into its neighbour's bits.
TColor Mix(TColor from, TColor to, double share)
{
    TColor result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        result |= TColor(std::lround(a + (b - a) * share)) << shift;
    }
    return result;
}

AnsiString Upper(AnsiString text)
{
    // The cast is needed because toupper is undefined for the negative values a char can hold
    // beyond ASCII.
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

AnsiString Number(long long value)
{
    return std::to_string(value);
}

// Fill is set only when there are answers, so Coloured must be checked before Fill is used.
THeader Header(const AnsiString &text, const TStat &stat)
{
    THeader header;
    header.Text = text;
    header.Stat = stat;
    header.Confidence = RawConfidence(stat);
    header.Coloured = stat.n > 0;
    if (header.Coloured)
        header.Fill = ConfidenceColor(header.Confidence);
    if (header.Coloured && stat.n < kFewAnswers)
        header.Fill = PaleColor(header.Fill);
    return header;
}

// The key of each final: the second key of a syllable that has a consonant initial, which is the
// final's own key; for a final found only without an initial, the second key of that syllable.
std::map<AnsiString, char> FinalKeys(const std::vector<TSyllableCode> &syllables)
{
    std::map<AnsiString, char> keys, fallback;
    for (const TSyllableCode &line : syllables) {
        // This test also makes the read of Code[1] below possible.
        if (!IsTwoKeyCode(line.Code, true))
            continue;
        AnsiString initial, final;
        SplitSyllable(line.Syllable, initial, final);
        const char key = char(std::toupper(static_cast<unsigned char>(line.Code[1])));
        (initial.empty() ? fallback : keys).emplace(final, key);
    }
    // A final that already has a key keeps it, since emplace does not replace an entry.
    for (const auto &[final, key] : fallback)
        keys.emplace(final, key);
    return keys;
}

// Goes over the syllables twice: first to collect the rows and columns, then to fill the cells
// once the size of the grid is fixed. Rows include each of kInitials even if no syllable uses it,
// while columns hold only the finals met.
TGrid BuildGrid(const std::vector<TSyllableCode> &syllables, const TSchemeRecord &record,
                const std::map<AnsiString, int> &medians)
{
    TGrid grid;
    std::vector<AnsiString> rows(std::begin(kInitials), std::end(kInitials));
    rows.push_back(AnsiString());
    std::vector<AnsiString> columns;
    for (const TSyllableCode &line : syllables) {
        AnsiString initial, final;
        SplitSyllable(line.Syllable, initial, final);
        if (line.Syllable.empty())
            continue;
        // An initial outside kInitials goes in before the last row, so the row for no initial
        // stays at the bottom.
        if (std::find(rows.begin(), rows.end(), initial) == rows.end())
            rows.insert(rows.end() - 1, initial);
        if (std::find(columns.begin(), columns.end(), final) == columns.end())
            columns.push_back(final);
    }
    const std::map<AnsiString, char> keys = FinalKeys(syllables);
    const auto keyOf = [&keys](const AnsiString &final) {
        const auto found = keys.find(final);
        return found == keys.end() ? 0 : found->second;
    };
    // Finals with no key known go last.
    std::sort(columns.begin(), columns.end(), [&](const AnsiString &a, const AnsiString &b) {
        // 256 is above any char value, which puts finals without a key last. Finals that share a
        // key are ordered by their text.
        const int ka = keyOf(a) ? keyOf(a) : 256, kb = keyOf(b) ? keyOf(b) : 256;
        return ka != kb ? ka < kb : a < b;
    });

    for (const AnsiString &initial : rows)
        grid.Rows.push_back(Header(initial, TSchemeRecord::Find(record.Initials, initial)));
    for (const AnsiString &final : columns) {
        grid.Columns.push_back(Header(final, TSchemeRecord::Find(record.Finals, final)));
        grid.Columns.back().Key = keyOf(final);
    }
    grid.Cells.assign(rows.size(), std::vector<TCell>(columns.size()));
    // Each syllable's most frequent confusion, the first of equals in the record's order.
    std::map<AnsiString, const TConfusion *> most;
    for (const TConfusion &confusion : record.Confusions) {
        // A syllable met for the first time gets a null pointer here, and the reference lets the
        // assignment below change the map's own entry.
        const TConfusion *&found = most[confusion.Syllable];
        if (!found || confusion.Count > found->Count)
            found = &confusion;
    }
    for (const TSyllableCode &line : syllables) {
        AnsiString initial, final;
        SplitSyllable(line.Syllable, initial, final);
        if (line.Syllable.empty())
            continue;
        // Neither search can fail, as the first pass added the initial and final of each non-empty
        // syllable.
        const size_t r = std::find(rows.begin(), rows.end(), initial) - rows.begin();
        const size_t c = std::find(columns.begin(), columns.end(), final) - columns.begin();
        TCell &cell = grid.Cells[r][c];
        if (!cell.Syllable.empty()) // a line listed twice keeps its first place
            continue;
        cell.Syllable = line.Syllable;
        cell.Code = Upper(line.Code);
        cell.Stat = TSchemeRecord::Find(record.Syllables, line.Syllable);
        const auto median = medians.find(line.Syllable);
        if (median != medians.end())
            cell.MedianMs = median->second;
        cell.Confidence = record.ConfidenceOf(line.Syllable, line.Whole);
        // A cell without answers counts as pale too, but gets an outline and no fill.
        cell.Pale = cell.Stat.n < kFewAnswers;
        cell.Outline = cell.Stat.n == 0;
        if (!cell.Outline)
            cell.Fill = cell.Pale ? PaleColor(ConfidenceColor(cell.Confidence))
                                  : ConfidenceColor(cell.Confidence);
        const auto confusion = most.find(line.Syllable);
        // Comes last because the tip is worded from the code, totals and median set above.
        cell.Tip = CellTip(cell, confusion == most.end() ? nullptr : confusion->second);
    }
    return grid;
}

// Gives kChartDays points, oldest first and ending with today. A day without answers still has its
// point, with the share and speed left at -1, which the chart skips.
std::vector<TDayPoint> LastDays(const std::vector<TDayFigures> &figures,
                                const std::map<AnsiString, int> &medians, const AnsiString &today)
{
    std::map<AnsiString, const TDayFigures *> byDay;
    for (const TDayFigures &day : figures)
        byDay[day.Day] = &day;
    const QDate last = QDate::fromString(QString::fromLatin1(today.c_str()), Qt::ISODate);
    std::vector<TDayPoint> points;
    for (int back = kChartDays - 1; back >= 0; --back) {
        TDayPoint point;
        point.Day = last.addDays(-back).toString(Qt::ISODate).toStdString();
        const auto found = byDay.find(point.Day);
        // Requiring attempts above 0 also keeps the share below from dividing by zero.
        if (found != byDay.end() && found->second->Attempts > 0) {
            const TDayFigures &day = *found->second;
            point.Attempts = day.Attempts;
            point.CleanShare = double(day.Clean) / day.Attempts;
            point.PerMinute = PerMinute(day.Attempts, day.ActiveMs);
        }
        const auto median = medians.find(point.Day);
        if (median != medians.end())
            point.MedianMs = median->second;
        points.push_back(point);
    }
    return points;
}

} // namespace

// Five colours bound four equal steps. Confidence 0.6 gives place 2.4, so the result lies 0.4 of
// the way from the third colour to the fourth.
TColor ConfidenceColor(double confidence)
{
    const double place = std::clamp(confidence, 0.0, 1.0) * 4; // on the scale's four steps
    // Confidence 1 gives place 4, which would read past the last colour; held to step 3, it has
    // share 1 and yields the last colour exactly.
    const int step = std::min(int(place), 3);
    return Mix(kScale[step], kScale[step + 1], place - step);
}

// For example, 0x1A9641 becomes 0xA3D5B3: its red of 26 moves 0.6 of the way to 255, to 163.
TColor PaleColor(TColor color)
{
    return Mix(color, 0xFFFFFF, kPaleWhite);
}

AnsiString CellTip(const TCell &cell, const TConfusion *most)
{
    AnsiString tip =
        cell.Syllable + "  " + (IsTwoKeyCode(cell.Code, true) ? cell.Code : Ansi("无编码"));
    const TStat &stat = cell.Stat;
    // Returning here keeps the percentage below from dividing by zero.
    if (stat.n == 0)
        return tip + "\n" + Ansi("还没有练过");
    tip += "\n" + Ansi("答题 ") + Number(stat.n) + Ansi(" 次，出错 ") + Number(stat.m) +
           Ansi(" 次（") + Number(std::lround(100.0 * stat.m / stat.n)) + "%" + Ansi("）");
    // The figure of --stats, so that the two agree; a key takes half a syllable's time.
    tip += "\n" + (cell.MedianMs >= 0 ? Ansi("用时中位数：每音节 ") + Number(cell.MedianMs) +
                                            Ansi(" 毫秒，每键 ") +
                                            Number(std::lround(cell.MedianMs / 2.0)) + Ansi(" 毫秒")
                                      : Ansi("用时：没有可用的计时"));
    if (most)
        tip += "\n" + Ansi("常把 ") + Upper(AnsiString(1, most->Expected)) + Ansi(" 按成 ") +
               Upper(AnsiString(1, most->Pressed)) + Ansi("（") + Number(most->Count) +
               Ansi(" 次）");
    return tip;
}

TProgress BuildProgress(const std::vector<TSyllableCode> &syllables, const TSchemeRecord &record,
                        const std::map<AnsiString, int> &medians,
                        const std::map<AnsiString, int> &dayMedians, const AnsiString &today)
{
    TProgress progress;
    progress.Grid = BuildGrid(syllables, record, medians);

    for (int key = 0; key < kKeyCount; ++key) {
        const char letter = key == kSemicolonSlot ? ';' : char('a' + key);
        const TStat stat = TSchemeRecord::Find(record.Keys, AnsiString(1, letter));
        TKeyHeat &heat = progress.Keys[key];
        heat.Answers = stat.n;
        heat.Misses = stat.m;
        heat.Share = stat.n > 0 ? double(stat.m) / stat.n : 0;
        // A key without answers has share 0 and so the same tint as one never missed; Answers
        // tells the two apart.
        heat.Tint = ConfidenceColor(1 - heat.Share);
    }

    progress.Days = LastDays(record.Days, dayMedians, today);

    // Counted over the syllables that can be drilled, each once, in the order of the list.
    std::vector<TWeakSyllable> seen;
    std::set<AnsiString> counted;
    for (const TSyllableCode &line : syllables) {
        // The code is tested first, so a listing without a two-key code does not use up the
        // syllable's one count.
        if (!IsTwoKeyCode(line.Code, true) || !counted.insert(line.Syllable).second)
            continue;
        TWeakSyllable item{line.Syllable, Upper(line.Code), record.ConfidenceOf(line.Syllable, line.Whole),
                           TSchemeRecord::Find(record.Syllables, line.Syllable)};
        // Groups are counted before the unanswered syllables are removed below, or Unseen would
        // have nothing to count.
        switch (GroupOf(item.Stat, item.Confidence)) {
        case TGroup::Mastered:
            ++progress.Groups.Mastered;
            break;
        case TGroup::Learning:
            ++progress.Groups.Learning;
            break;
        case TGroup::Weak:
            ++progress.Groups.Weak;
            break;
        case TGroup::Unseen:
            ++progress.Groups.Unseen;
            break;
        }
        seen.push_back(item);
    }
    // Of the syllables answered at least once: the least confident, then the most missed, then
    // the most answered.
    seen.erase(std::remove_if(seen.begin(), seen.end(),
                              [](const TWeakSyllable &s) { return s.Stat.n == 0; }),
               seen.end());
    // The removal above has to come first: with n = 0 the miss shares would be 0/0, a NaN that
    // breaks the ordering. The sort is stable, so syllables equal in all three figures keep the
    // order of the list.
    std::stable_sort(seen.begin(), seen.end(), [](const TWeakSyllable &a, const TWeakSyllable &b) {
        if (a.Confidence != b.Confidence)
            return a.Confidence < b.Confidence;
        const double missA = double(a.Stat.m) / a.Stat.n, missB = double(b.Stat.m) / b.Stat.n;
        if (missA != missB)
            return missA > missB;
        return a.Stat.n > b.Stat.n;
    });
    if (seen.size() > size_t(kWeakestCount))
        seen.resize(kWeakestCount);
    progress.Weakest = seen;
    return progress;
}
