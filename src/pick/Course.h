#pragma once

#include "core/Scheme.h"
#include "toolkit/Text.h"

#include <functional>
#include <vector>

// What the record knows of a syllable, as the course's rule reads it.
struct TCourseKnowledge
{
    bool Seen = false;     // answered at least once (n >= 1)
    double Confidence = 0; // c, 0 to 1, the program's one measure (Stats.h)
};

// The course (课程): a beginner starts with the keys used most and gets one more key each time
// the syllables unlocked so far are answered well. The keys go in course order: those the
// answerable syllables' codes use, by the summed frequency weight of the syllables using each,
// most used first. Stage k unlocks the first 5 + k keys, and more in order while fewer than
// kFewest syllables have both keys unlocked. The stage is derived from the record each time, but
// never below the highest the record keeps as reached: a key once unlocked stays unlocked, and a
// syllable that falls back is repaired by the weak-first pick. A cleared record starts over.
class TCourse
{
public:
    static constexpr int kFirstKeys = 5; // stage k unlocks kFirstKeys + k keys
    static constexpr int kFewest = 8;

    // The answerable lines of py.txt, the two-key code of each and its frequency weight, at the
    // same index (no weights, or a wrong number of them: all weigh alike).
    void Reset(const std::vector<int> &lines, const std::vector<AnsiString> &codes,
               const std::vector<double> &frequency);
    // Derives the stage from what the record knows of each line, from reached (the highest stage
    // reached so far) on. Returns whether the unlocked lines changed since the last derivation.
    bool Derive(const std::function<TCourseKnowledge(int line)> &knowledge, int reached = 0);

    int Stage() const { return FStage; }
    // The keys in course order, as key slots.
    const std::vector<int> &KeyOrder() const { return FOrder; }
    int UnlockedKeys() const { return FUnlocked; }
    bool KeyUnlocked(int slot) const;
    // The lines whose both keys are unlocked, in the order Reset gave them.
    const std::vector<int> &Lines() const { return FLines; }
    // Whether a line of py.txt is asked at this stage.
    bool Allows(int line) const;
    // The keys the last derivation unlocked beyond the one before it, in course order; none at
    // the first derivation after Reset, or when keys were locked again (a cleared record).
    const std::vector<int> &NewKeys() const { return FNewKeys; }
    // The way to the next key: its slot (-1 when every key is unlocked), and of the unlocked
    // syllables those that stand at n >= 1 and c >= 0.5 against the number the 90% rule needs.
    int NextKey() const;
    int Good() const { return FGood; }
    int Needed() const { return FNeeded; }

private:
    struct TLine
    {
        int Line;
        int Rank; // keys that must be unlocked for it: the later of its keys in course order, + 1
    };
    std::vector<TLine> FAll; // by rank, then in the order given
    std::vector<int> FGiven;
    std::vector<int> FOrder;
    std::vector<int> FLines;
    std::vector<char> FAllowed; // by line of py.txt
    std::vector<int> FNewKeys;
    int FStage = 0;
    int FUnlocked = 0; // 0 until derived
    int FGood = 0, FNeeded = 0;
};

// Whether the unlocked syllables are known well enough for the next key: at least 90% of them
// answered and c >= 0.5, or their mean c >= 0.65 with at most 10% of them below 0.3.
bool CourseRuleHolds(const std::vector<TCourseKnowledge> &unlocked);

// The figures the rule reads, added up one syllable at a time.
struct TCourseTally
{
    size_t Count = 0, Good = 0, Low = 0;
    double Sum = 0;
    void Add(const TCourseKnowledge &k);
    bool Holds() const;
    // How many must stand at n >= 1 and c >= 0.5 for the 90% rule.
    size_t Needed() const { return (9 * Count + 9) / 10; }
};
