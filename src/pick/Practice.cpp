/*
 * Narrows the answerable lines to those the course has reached and the focus allows, and words the
 * state of both for the learner. Reset must come first, since Update looks codes up by line;
 * Update then filters the course's lines, or all answerable ones, through the focus. When the
 * focus leaves nothing, the unfiltered lines are used and a note is raised. The other functions
 * turn course and focus into text and into sets of keys.
 */
#include "pick/Practice.h"

#include <algorithm>

void TPractice::Reset(const std::vector<int> &answerable, const std::vector<AnsiString> &codes,
                      const std::vector<double> &frequency)
{
    FReset = true;
    FAnswerable = answerable;
    const int last =
        answerable.empty() ? -1 : *std::max_element(answerable.begin(), answerable.end());
    FCodes.assign(size_t(last + 1), AnsiString());
    for (size_t i = 0; i < answerable.size(); ++i)
        FCodes[size_t(answerable[i])] = codes[i];
    FCourse.Reset(answerable, codes, frequency);
    FAllowed.assign(FCodes.size(), 0);
    // Makes the next Update derive again even if course and focus are the same.
    FDerived = false;
    FSetAside = false;
}

bool TPractice::Update(const std::function<TCourseKnowledge(int line)> &knowledge)
{
    const bool courseChanged = Course && FCourse.Derive(knowledge);
    if (FDerived && !courseChanged && FDerivedCourse == Course && FDerivedFocus == Focus)
        return false;
    // Has to be worked out before the fields below take the new focus.
    const bool focusChanged = !FDerived || FDerivedFocus != Focus;
    FDerived = true;
    FDerivedCourse = Course;
    FDerivedFocus = Focus;
    const std::vector<int> &base = Course ? FCourse.Lines() : FAnswerable;
    std::vector<int> lines;
    lines.reserve(base.size());
    for (int line : base)
        if (Focus.Empty() || Focus.AllowsCode(FCodes[size_t(line)]))
            lines.push_back(line);
    // A focus on keys that nothing asked uses is set aside: the learner is told once, and
    // again only after it was in force or changed.
    const bool setAside = !Focus.Empty() && lines.empty();
    if (setAside)
        lines = base;
    // FSetAside still holds the result of the update before, which is how a focus that stays set
    // aside raises no second note.
    if (setAside && (!FSetAside || focusChanged))
        FSetAsideNote = true;
    FSetAside = setAside;
    if (lines == FLines)
        return false;
    FLines = std::move(lines);
    std::fill(FAllowed.begin(), FAllowed.end(), 0);
    for (int line : FLines)
        FAllowed[size_t(line)] = 1;
    return true;
}

bool TPractice::Allows(int line) const
{
    if (!Active())
        return true;
    return line >= 0 && line < int(FAllowed.size()) && FAllowed[size_t(line)];
}

// Reading the note clears it, so one raise is reported once.
bool TPractice::TakeSetAsideNote()
{
    const bool note = FSetAsideNote;
    FSetAsideNote = false;
    return note;
}

// PartKeys and Parts are parallel lists. A key with no parts gives its letter alone, without the
// colon.
AnsiString KeyPartsText(const TSchemeTables &tables, int slot)
{
    const char letter = KeyLetter(slot);
    AnsiString parts;
    // A consonant that is its own initial stands first.
    if (slot < kSemicolonSlot && IsConsonantInitial(char('a' + slot)))
        parts = AnsiString(1, char('a' + slot));
    for (int i = 0; i < tables.PartKeys.Count(); ++i)
        if (KeySlotOf(tables.PartKeys[i]) == slot) {
            if (!parts.empty())
                parts += Ansi("、");
            parts += tables.Parts[i];
        }
    return AnsiString(1, letter) + (parts.empty() ? AnsiString() : Ansi("：") + parts);
}

AnsiString TPractice::StatusText(const TSchemeTables &tables) const
{
    AnsiString text;
    if (Course) {
        for (int slot : FCourse.NewKeys())
            text += Ansi("新键 ") + KeyPartsText(tables, slot) + "  ";
        text += Ansi("课程第 ") + std::to_string(FCourse.Stage()) + Ansi(" 级，") +
                std::to_string(FCourse.UnlockedKeys()) + "/" +
                std::to_string(FCourse.KeyOrder().size()) + Ansi(" 键");
    }
    if (FocusInForce())
        text += AnsiString(text.empty() ? "" : "  ") + Ansi("专项：") + Focus.Shown();
    return text;
}

// Keys outside the course's order stay undimmed, and with the course off the set is empty.
std::bitset<kKeyCount> TPractice::DimmedKeys() const
{
    std::bitset<kKeyCount> dimmed;
    if (Course)
        for (int slot : FCourse.KeyOrder())
            dimmed[size_t(slot)] = !FCourse.KeyUnlocked(slot);
    return dimmed;
}

std::bitset<kKeyCount> TPractice::OutlinedKeys() const
{
    std::bitset<kKeyCount> outlined;
    for (int slot = 0; FocusInForce() && slot < kKeyCount; ++slot)
        outlined[size_t(slot)] = Focus.Has(slot);
    return outlined;
}

AnsiString FocusSetAsideMessage(const TFocus &focus)
{
    return Ansi("专项练习所选的键（") + focus.Shown() +
           Ansi("）在当前可练的音节中一个也用不到，这次先不按专项练习。专项的设置仍然保留，"
                "可在“专项练习…”中另选。");
}

TCourseKnowledge CourseKnowledgeOf(const TWeakTable &weak, int line)
{
    const TWeakInfo info = weak.Info(line);
    return {info.Seen, info.Confidence};
}
