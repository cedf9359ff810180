#pragma once

#include "core/Scheme.h"
#include "pick/Course.h"
#include "pick/Focus.h"
#include "pick/WeakTable.h"
#include "toolkit/Text.h"

#include <bitset>
#include <functional>
#include <vector>

// Which of the answerable lines are asked: all of them, or those the course (课程) has unlocked
// and the focus (专项) names. A focus that leaves nothing to ask is set aside, not dropped.
class TCourseFocus
{
public:
    bool Course = false; // 选题方式 is 课程
    TFocus Focus;        // the keys and parts chosen, none for no focus

    // Whether anything narrows the lines; at the default settings nothing does.
    bool Active() const { return Course || !Focus.Empty(); }
    // The answerable lines, their codes, their frequency weights (no weights: alike) and their
    // syllables (none: a focus on parts finds nothing), at the same index, of the scheme drilled;
    // due again after SchemeChanged.
    void Reset(const std::vector<int> &answerable, const std::vector<AnsiString> &codes,
               const std::vector<double> &frequency,
               const std::vector<AnsiString> &syllables = {});
    void SchemeChanged() { FReset = false; }
    bool NeedsReset() const { return !FReset; }
    // Derives the lines to ask now from what the record knows, the course from the highest stage
    // reached on (TWeakTable::CourseStage); returns whether they changed.
    bool Update(const std::function<TCourseKnowledge(int line)> &knowledge, int reached = 0);
    // The course's stage the next answers are asked at; 0 outside the course (TAttempt).
    int CourseStage() const { return Course ? FCourse.Stage() : 0; }
    const std::vector<int> &Lines() const { return FLines; }
    // Whether a line of py.txt is asked now.
    bool Allows(int line) const;
    // Whether the focus is in force: set and leaving something to ask.
    bool FocusInForce() const { return !Focus.Empty() && !FSetAside; }
    // True once after the focus was set aside for leaving nothing to ask.
    bool TakeSetAsideNote();
    const TCourse &CourseState() const { return FCourse; }

    // The status line's part: the course's stage and keys, a key just unlocked, the focus.
    AnsiString StatusText(const TSchemeTables &tables) const;
    // The course's keys in the order they open, which are open and the way to the next, for the
    // progress window; "" outside the course.
    AnsiString CourseKeysText() const;
    // Keys locked in the course, and keys of the focus in force: those chosen, and those that type
    // a chosen part in the syllables asked.
    std::bitset<kKeyCount> DimmedKeys() const;
    std::bitset<kKeyCount> OutlinedKeys() const;

private:
    bool FReset = false;
    std::vector<int> FAnswerable;
    std::vector<AnsiString> FCodes; // by line of py.txt
    std::vector<AnsiString> FInitials, FFinals; // by line of py.txt
    std::bitset<kKeyCount> FPartKeys; // keys typing a chosen part in the lines asked
    TCourse FCourse;
    std::vector<int> FLines;
    std::vector<char> FAllowed; // by line of py.txt
    // What the lines were last derived with.
    bool FDerived = false, FDerivedCourse = false;
    TFocus FDerivedFocus;
    bool FSetAside = false, FSetAsideNote = false;
};

// The message for a focus that leaves nothing to ask.
AnsiString FocusSetAsideMessage(const TFocus &focus);
// "Q：iu、ing", the key and the parts the scheme puts on it, for the status line.
AnsiString KeyPartsText(const TSchemeTables &tables, int slot);
// What the weak-first pick's table knows of a line, as the course reads it.
TCourseKnowledge CourseKnowledgeOf(const TWeakTable &weak, int line);
