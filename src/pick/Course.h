#pragma once

#include "Scheme.h"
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
// kFewest syllables have both keys unlocked. The stage is derived from the record each time and
// kept nowhere else: a cleared record starts the course over.
class TCourse
{
public:
    static constexpr int kFirstKeys = 5; // stage k unlocks kFirstKeys + k keys
    static constexpr int kFewest = 8;

    // The answerable lines of py.txt, the two-key code of each and its frequency weight, at the
    // same index (no weights, or a wrong number of them: all weigh alike).
    void Reset(const std::vector<int> &lines, const std::vector<AnsiString> &codes,
               const std::vector<double> &frequency);
    // Derives the stage from what the record knows of each line. Returns whether the unlocked
    // lines changed since the last derivation.
    bool Derive(const std::function<TCourseKnowledge(int line)> &knowledge);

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
};
