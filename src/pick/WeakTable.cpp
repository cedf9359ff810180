#include "pick/WeakTable.h"

#include "toolkit/StringList.h"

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

void TWeakTable::Reset(const TSchemeRecord &record, const TStringList &syllables)
{
    FStats.clear();
    FLines.clear();
    FPlaces.clear();
    FDraws = record.Draws;
    FLines.reserve(size_t(syllables.Count()));
    for (int i = 0; i < syllables.Count(); ++i) {
        AnsiString initial, final;
        SplitSyllable(syllables[i], initial, final);
        FLines.push_back({Place(ikSyllable, syllables[i], record),
                          Place(ikInitial, initial, record), Place(ikFinal, final, record)});
    }
}

void TWeakTable::Add(const TAttempt &answer)
{
    ++FDraws;
    for (const TOutcome &outcome : OutcomesOf(answer)) {
        const auto found = FPlaces.find(std::pair(int(outcome.Kind), outcome.Item));
        if (found == FPlaces.end()) // a key, or a syllable of no line
            continue;
        TStat &stat = FStats[size_t(found->second)];
        AddOutcome(stat, outcome.Miss, outcome.MsPerKey,
                   outcome.Kind == ikSyllable ? kSyllableMemory : kComponentMemory);
        stat.last = FDraws;
    }
}

TWeakInfo TWeakTable::Info(int line) const
{
    const TLine &l = FLines[size_t(line)];
    const TStat &syllable = FStats[size_t(l.Syllable)];
    // The store counts the k-th answer as draw k; it was shown at draw k - 1.
    return {Confidence(syllable, FStats[size_t(l.Initial)], FStats[size_t(l.Final)]),
            syllable.last >= 0 ? syllable.last - 1 : -1};
}
