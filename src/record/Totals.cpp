/*
 * Turns one answer into changes of a scheme's running totals. AddAnswer asks a TTotals for the
 * place of each total and writes there, so one rule serves different stores; TMemoryTotals points
 * into a TSchemeRecord and makes missing entries as they are asked for. Confidence is worked out
 * from the totals on request, not stored among them.
 */
#include "record/Totals.h"

#include <QDateTime>

#include <algorithm>

TStat TSchemeRecord::Find(const std::map<AnsiString, TStat> &items, const AnsiString &item)
{
    const auto found = items.find(item);
    return found == items.end() ? TStat() : found->second;
}

double TSchemeRecord::ConfidenceOf(const AnsiString &syllable, bool whole) const
{
    AnsiString initial, final;
    SplitSyllable(syllable, initial, final);
    return Confidence(Find(Syllables, syllable), Find(Initials, initial), Find(Finals, final), whole);
}

void AddAnswer(TTotals &totals, const TAttempt &a)
{
    // Counted before use, so the first answer is draw 1; with 41 answers so far, each item of this
    // one gets last = 42.
    const long long draw = ++totals.Draws();
    for (const TOutcome &outcome : OutcomesOf(a))
        if (TStat *stat = totals.Stat(outcome.Kind, outcome.Item)) {
            AddOutcome(*stat, outcome.Miss, outcome.MsPerKey,
                       outcome.Kind == ikSyllable ? kSyllableMemory : kComponentMemory);
            stat->last = draw;
        }
    // Asking for the answer is listed among the wrong keys, but no key was mistaken for another,
    // so it adds no confusion.
    for (const TWrongKey &wrong : a.Wrong)
        if (wrong.Pressed != kAnswerAsked)
            if (int *count = totals.Confusion(a.Syllable, wrong.Expected, wrong.Pressed))
                ++*count;
    if (TDayFigures *day = totals.Day(a.Shown)) {
        const bool clean = !a.Missed();
        // Timing counts only for a clean answer, which keeps Timed <= Clean <= Attempts.
        const bool timed = clean && a.TimedWhole();
        ++day->Attempts;
        day->ActiveMs += a.ActiveMs;
        day->Clean += int(clean);
        day->Timed += int(timed);
        if (timed)
            day->CleanMs += CappedGap(a.G1) + CappedGap(a.G2);
    }
    // An answer given at a lower stage takes nothing back: 4 reached and 2 now stays 4.
    if (int *stage = totals.CourseStage())
        *stage = std::max(*stage, a.CourseStage);
}

namespace {

class TMemoryTotals : public TTotals
{
public:
    explicit TMemoryTotals(TSchemeRecord &record) : FRecord(record) {}
    long long &Draws() override { return FRecord.Draws; }
    TStat *Stat(TItemKind kind, const AnsiString &item) override
    {
        std::map<AnsiString, TStat> *items[] = {&FRecord.Syllables, &FRecord.Initials,
                                                &FRecord.Finals, &FRecord.Keys};
        // kind is the index, so the array above must keep the order of TItemKind. An item not yet
        // in the map is added with a zero stat.
        return &(*items[kind])[item];
    }
    int *Confusion(const AnsiString &syllable, char expected, char pressed) override
    {
        for (TConfusion &c : FRecord.Confusions)
            if (c.Syllable == syllable && c.Expected == expected && c.Pressed == pressed)
                return &c.Count;
        FRecord.Confusions.push_back({syllable, expected, pressed, 0});
        // The pointer holds only until the next push_back, which may move the vector; AddAnswer
        // uses it at once.
        return &FRecord.Confusions.back().Count;
    }
    TDayFigures *Day(long long shown) override
    {
        const AnsiString day = DayOf(shown);
        // Days stay sorted because a new one is inserted where the search ends; yyyy-mm-dd
        // compares as text in date order.
        auto found = std::lower_bound(
            FRecord.Days.begin(), FRecord.Days.end(), day,
            [](const TDayFigures &figures, const AnsiString &d) { return figures.Day < d; });
        if (found == FRecord.Days.end() || found->Day != day) {
            TDayFigures figures;
            figures.Day = day;
            found = FRecord.Days.insert(found, figures);
        }
        return &*found;
    }
    int *CourseStage() override { return &FRecord.CourseStage; }

private:
    TSchemeRecord &FRecord;
};

} // namespace

void AddAnswer(TSchemeRecord &record, const TAttempt &answer)
{
    TMemoryTotals totals(record);
    AddAnswer(totals, answer);
}

AnsiString DayOf(long long ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).date().toString(Qt::ISODate).toStdString();
}
