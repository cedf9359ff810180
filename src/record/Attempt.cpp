#include "record/Attempt.h"

#include <algorithm>
#include <cstring>

bool TAttempt::Missed(int slot) const
{
    return std::any_of(Wrong.begin(), Wrong.end(),
                       [slot](const TWrongKey &wrong) { return wrong.Slot == slot; });
}

bool TAttempt::TimedWhole() const
{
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

void SplitSyllable(const AnsiString &syllable, AnsiString &initial, AnsiString &final)
{
    size_t length = 0;
    if (syllable.compare(0, 2, "zh") == 0 || syllable.compare(0, 2, "ch") == 0 ||
        syllable.compare(0, 2, "sh") == 0)
        length = 2;
    else if (!syllable.empty() && std::strchr("bpmfdtnlgkhjqxrzcsyw", syllable[0]))
        length = 1;
    if (length == syllable.size()) // a lone consonant is its own final, as in "m"
        length = 0;
    initial = syllable.substr(0, length);
    final = syllable.substr(length);
}
