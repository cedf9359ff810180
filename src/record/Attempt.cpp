/*
 * Judges one finished answer and breaks it into outcomes for the syllable, its two parts and its
 * keys. Misses are looked up by slot, and a slot's gap is used only when the timing tests pass;
 * otherwise -1 stands in.
 */
#include "record/Attempt.h"

#include <algorithm>

bool TAttempt::Missed(int slot) const
{
    return std::any_of(Wrong.begin(), Wrong.end(),
                       [slot](const TWrongKey &wrong) { return wrong.Slot == slot; });
}

bool TAttempt::TimedWhole() const
{
    // Tests the raw gaps, before capping: 8000 ms still passes and later counts as 3000, while
    // 12001 in either slot voids the times of both.
    return !Away && G1 <= kAwayMs && G2 <= kAwayMs;
}

bool TAttempt::Timed(int slot) const
{
    return TimedWhole() && !Missed(slot);
}

int CappedGap(int ms)
{
    return std::min(ms, kGapCapMs);
}

double PerMinute(long long answers, long long sessionMs)
{
    return sessionMs > 0 ? answers * 60000.0 / double(sessionMs) : -1;
}

std::vector<TOutcome> OutcomesOf(const TAttempt &a)
{
    const bool clean = !a.Missed();
    const double g1 = CappedGap(a.G1), g2 = CappedGap(a.G2);
    AnsiString initial, final;
    SplitSyllable(a.Syllable, initial, final);
    // The initial is typed with the first key and the final with the second.
    std::vector<TOutcome> outcomes{
        {ikSyllable, a.Syllable, !clean, clean && a.TimedWhole() ? (g1 + g2) / 2 : -1},
        {ikInitial, initial, a.Missed(0), a.Timed(0) ? g1 : -1},
        {ikFinal, final, a.Missed(1), a.Timed(1) ? g2 : -1},
    };
    for (int slot = 0; slot < 2 && slot < int(a.Code.size()); ++slot) {
        const char key = a.Code[slot];
        // Capitals are folded so that A and a give the same item.
        outcomes.push_back({ikKey, AnsiString(1, key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key),
                            a.Missed(slot), a.Timed(slot) ? (slot == 0 ? g1 : g2) : -1});
    }
    return outcomes;
}
