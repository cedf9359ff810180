/*
 * Keeps running figures of misses and speed, and turns them into a confidence from 0 to 1 and a
 * group. AddOutcome updates a TStat with one outcome; Confidence blends a syllable's own figures
 * with those of its parts, and GroupOf sorts the result.
 */
#include "record/Stats.h"

#include <algorithm>

namespace {

constexpr double kFluentMs = 340;
constexpr double kStuckMs = 1500;
constexpr int kPriorWeight = 2;
constexpr int kPriorMinimum = 5; // answers each part needs before it lends its confidence

// An average that is the plain mean of the first memory values and then forgets the oldest.
void Average(double &average, double value, int count, int memory)
{
    // With a memory of 2, the values 1, 0, 0 give 1, 0.5, 0.25, but 0, 0, 1 give 0, 0, 0.5. The
    // count must include the new value, or the first one would divide by 0.
    average += (value - average) / std::min(count, memory);
}

} // namespace

double Speed(double msPerKey)
{
    // 340 ms or less gives 1, 1500 or more gives 0, and 920, halfway, 0.5.
    return std::clamp(1 - (msPerKey - kFluentMs) / (kStuckMs - kFluentMs), 0.0, 1.0);
}

double RawConfidence(const TStat &stat)
{
    return stat.n == 0 ? 0 : (1 - stat.e) * (0.5 + 0.5 * Speed(stat.t));
}

double Confidence(const TStat &syllable, const TStat &initial, const TStat &final, bool whole)
{
    const double prior = !whole && initial.n >= kPriorMinimum && final.n >= kPriorMinimum
                             ? (RawConfidence(initial) + RawConfidence(final)) / 2
                             : 0;
    // The prior weighs as much as two answers: after two perfect ones with a prior of 0, the
    // result is 2 / 4 = 0.5.
    return (syllable.n * RawConfidence(syllable) + kPriorWeight * prior) /
           (syllable.n + kPriorWeight);
}

void AddOutcome(TStat &stat, bool miss, double msPerKey, int memory)
{
    ++stat.n;
    if (miss)
        ++stat.m;
    Average(stat.e, miss ? 1 : 0, stat.n, memory);
    // Misses and untimed answers leave t and k alone, so k can be lower than n.
    if (!miss && msPerKey >= 0) {
        ++stat.k;
        Average(stat.t, msPerKey, stat.k, memory);
    }
}

TGroup GroupOf(const TStat &syllable, double confidence)
{
    if (syllable.n == 0)
        return TGroup::Unseen;
    if (confidence >= 0.8 && syllable.n >= 3)
        return TGroup::Mastered;
    if (confidence < 0.4)
        return TGroup::Weak;
    return TGroup::Learning;
}
