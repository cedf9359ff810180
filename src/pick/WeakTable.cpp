#include "pick/WeakTable.h"

#include "toolkit/StringList.h"

void TWeakTable::Reset(const TSchemeRecord &record, const TStringList &syllables)
{
    FRecord = record;
    FLines.clear();
    FLines.reserve(size_t(syllables.Count()));
    for (int i = 0; i < syllables.Count(); ++i) {
        AnsiString initial, final;
        SplitSyllable(syllables[i], initial, final);
        // A syllable never answered gets its zero totals now, so that its first answer fills
        // the very node the line points at.
        FLines.push_back(
            {&FRecord.Syllables[syllables[i]], &FRecord.Initials[initial], &FRecord.Finals[final]});
    }
}

TWeakInfo TWeakTable::Info(int line) const
{
    const TLine &l = FLines[size_t(line)];
    // The store counts the k-th answer as draw k; it was shown at draw k - 1.
    return {Confidence(*l.Syllable, *l.Initial, *l.Final),
            l.Syllable->last >= 0 ? l.Syllable->last - 1 : -1};
}
