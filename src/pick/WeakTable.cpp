/*
 * Holds the running totals of syllables, initials and finals, and tells from them how well a line
 * is known. Reset must come first: it fills FStats from the record and gives each line the places
 * of its three items. Add then updates those totals and Info reads them by place, so an answer
 * also counts for other lines with the same initial or final.
 */
#include "pick/WeakTable.h"

#include "toolkit/StringList.h"

// An item met again gets the place it already has. The kind is part of the key because a syllable
// and a final can have the same text, such as "a".
int TWeakTable::Place(TItemKind kind, const AnsiString &item, const TSchemeRecord &record)
{
    const auto [found, added] = FPlaces.emplace(std::pair(int(kind), item), int(FStats.size()));
    if (added) {
        const std::map<AnsiString, TStat> &items = kind == ikSyllable  ? record.Syllables
                                                   : kind == ikInitial ? record.Initials
                                                                       : record.Finals;
        FStats.push_back(TSchemeRecord::Find(items, item));
    }
    return found->second;
}

void TWeakTable::Reset(const TSchemeRecord &record, const TStringList &syllables,
                       const TStringList &wholeSyllables)
{
    FStats.clear();
    FLines.clear();
    FPlaces.clear();
    FDraws = record.Draws;
    FCourseStage = record.CourseStage;
    FLines.reserve(size_t(syllables.Count()));
    for (int i = 0; i < syllables.Count(); ++i) {
        AnsiString initial, final;
        SplitSyllable(syllables[i], initial, final);
        FLines.push_back({Place(ikSyllable, syllables[i], record),
                          Place(ikInitial, initial, record), Place(ikFinal, final, record),
                          wholeSyllables.IndexOf(syllables[i]) >= 0});
    }
}

void TWeakTable::Add(const TAttempt &answer)
{
    // The table keeps the syllables' and their parts' totals and the course's stage; keys,
    // confusions and days are the store's alone.
    class TTableTotals : public TTotals
    {
    public:
        explicit TTableTotals(TWeakTable &table) : FTable(table) {}
        long long &Draws() override { return FTable.FDraws; }
        TStat *Stat(TItemKind kind, const AnsiString &item) override
        {
            // Looked up without adding, so FStats cannot grow here and the pointers handed to
            // AddAnswer stay valid.
            const auto found = FTable.FPlaces.find(std::pair(int(kind), item));
            return found == FTable.FPlaces.end() ? nullptr // a key, or a syllable of no line
                                                 : &FTable.FStats[size_t(found->second)];
        }
        int *Confusion(const AnsiString &, char, char) override { return nullptr; }
        TDayFigures *Day(long long) override { return nullptr; }
        int *CourseStage() override { return &FTable.FCourseStage; }

    private:
        TWeakTable &FTable;
    };
    TTableTotals totals(*this);
    AddAnswer(totals, answer);
}

// The line must be an index into the syllables last given to Reset. A total with last = 8 gives
// draw 7.
TWeakInfo TWeakTable::Info(int line) const
{
    const TLine &l = FLines[size_t(line)];
    const TStat &syllable = FStats[size_t(l.Syllable)];
    // The store counts the k-th answer as draw k; it was shown at draw k - 1.
    const double c =
        Confidence(syllable, FStats[size_t(l.Initial)], FStats[size_t(l.Final)], l.Whole);
    return {c, syllable.last >= 0 ? syllable.last - 1 : -1, syllable.n >= 1,
            GroupOf(syllable, c) == TGroup::Weak};
}
