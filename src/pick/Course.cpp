/*
 * Ranks the keys by use and each line by the last of its keys to come, then opens a growing front
 * part of that ranking as the answers allow. Reset builds the ranking and forgets the stage, so it
 * has to run before Derive, which walks the stages from the first on each call and refills the
 * allowed lines. The queries read what the last Derive left. One tally does the counting for both
 * Derive and CourseRuleHolds.
 */
#include "pick/Course.h"

#include <algorithm>
#include <bitset>

void TCourse::Reset(const std::vector<int> &lines, const std::vector<AnsiString> &codes,
                    const std::vector<double> &frequency)
{
    const bool weighed = frequency.size() == lines.size();
    double used[kKeyCount] = {};
    for (size_t i = 0; i < lines.size(); ++i) {
        std::bitset<kKeyCount> keys; // a code with one key twice counts it once
        for (char c : codes[i])
            if (KeySlotOf(c) >= 0)
                keys[size_t(KeySlotOf(c))] = true;
        for (int slot = 0; slot < kKeyCount; ++slot)
            if (keys[size_t(slot)])
                used[slot] += weighed ? frequency[i] : 1.0;
    }
    FOrder.clear();
    for (int slot = 0; slot < kKeyCount; ++slot)
        if (used[slot] > 0)
            FOrder.push_back(slot);
    // Most used first; keys used alike stay in slot order.
    std::stable_sort(FOrder.begin(), FOrder.end(),
                     [&used](int a, int b) { return used[a] > used[b]; });
    int place[kKeyCount];
    std::fill(std::begin(place), std::end(place), 0);
    for (size_t i = 0; i < FOrder.size(); ++i)
        place[FOrder[i]] = int(i) + 1;
    FAll.clear();
    int last = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A code whose keys stand 3rd and 7th gets rank 7; a character without a key slot does not
        // raise it.
        int rank = 0;
        for (char c : codes[i])
            rank = std::max(rank, KeySlotOf(c) >= 0 ? place[KeySlotOf(c)] : 0);
        FAll.push_back({lines[i], rank});
        last = std::max(last, lines[i]);
    }
    std::stable_sort(FAll.begin(), FAll.end(),
                     [](const TLine &a, const TLine &b) { return a.Rank < b.Rank; });
    FAllowed.assign(size_t(last) + 1, 0);
    FGiven = lines;
    FLines.clear();
    FNewKeys.clear();
    FStage = 0;
    // Zero tells the next Derive that there is no earlier count to compare with, so it lists no
    // new keys.
    FUnlocked = 0;
}

void TCourseTally::Add(const TCourseKnowledge &k)
{
    ++Count;
    Good += k.Seen && k.Confidence >= 0.5;
    // A syllable never seen, at confidence 0, counts as low too.
    Low += k.Confidence < 0.3;
    Sum += k.Confidence;
}

bool TCourseTally::Holds() const
{
    // With 8 syllables all 8 must be good, with 20 it takes 18. By the mean, one low syllable
    // among 8 already fails (10 > 8), among 10 it passes.
    return Count > 0 &&
           (Good >= Needed() || (Sum >= 0.65 * double(Count) && 10 * Low <= Count));
}

bool CourseRuleHolds(const std::vector<TCourseKnowledge> &unlocked)
{
    TCourseTally tally;
    for (const TCourseKnowledge &k : unlocked)
        tally.Add(k);
    return tally.Holds();
}

bool TCourse::Derive(const std::function<TCourseKnowledge(int line)> &knowledge, int reached)
{
    const int keys = int(FOrder.size());
    // The lines stand by rank, so each stage adds the lines of its new keys to the last one's.
    TCourseTally tally;
    size_t taken = 0, tallied = 0;
    int stage = 1, count = 0;
    // A stage may add nothing: if stage 1 had to go to 8 keys, stages 2 and 3 keep the same tally
    // and pass with it, and stage 4 brings the 9th key.
    for (;; ++stage) {
        count = std::max(count, std::min(keys, kFirstKeys + stage));
        // While too few syllables qualify, the next keys in order come in.
        while (taken < FAll.size() && (FAll[taken].Rank <= count || taken < size_t(kFewest)))
            count = std::max(count, FAll[taken++].Rank);
        // With every key unlocked there is no rule left to read.
        if (count >= keys)
            break;
        for (; tallied < taken; ++tallied)
            tally.Add(knowledge(FAll[tallied].Line));
        // A stage reached before is not taken back.
        if (stage >= reached && !tally.Holds())
            break;
    }
    const int before = FUnlocked;
    FStage = stage;
    FUnlocked = count;
    FGood = int(tally.Good);
    FNeeded = int(tally.Needed());
    FNewKeys.clear();
    for (int i = before; before > 0 && i < count; ++i)
        FNewKeys.push_back(FOrder[size_t(i)]);
    // The lines taken are exactly those ranked within count, so an equal count means the same
    // lines.
    if (count == before)
        return false;
    std::fill(FAllowed.begin(), FAllowed.end(), 0);
    for (size_t i = 0; i < taken; ++i)
        FAllowed[size_t(FAll[i].Line)] = 1;
    FLines.clear();
    // Read from FGiven because FAll stands by rank.
    for (int line : FGiven)
        if (FAllowed[size_t(line)])
            FLines.push_back(line);
    return true;
}

int TCourse::NextKey() const
{
    return FUnlocked > 0 && FUnlocked < int(FOrder.size()) ? FOrder[size_t(FUnlocked)] : -1;
}

bool TCourse::KeyUnlocked(int slot) const
{
    const auto found = std::find(FOrder.begin(), FOrder.end(), slot);
    return found != FOrder.end() && found - FOrder.begin() < FUnlocked;
}

bool TCourse::Allows(int line) const
{
    return line >= 0 && line < int(FAllowed.size()) && FAllowed[size_t(line)];
}
