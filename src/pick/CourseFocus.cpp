/*
 * Narrows the answerable lines to those the course has opened and the focus matches, and turns
 * that state into status texts and key sets. Reset files codes and syllable parts by line number;
 * Update then derives the lines to ask from them, and the queries read what it left behind. Course
 * and Focus are plain public fields that nothing watches, so Update has to run after either is
 * changed, and Reset has to come before the first Update.
 */
#include "pick/CourseFocus.h"

#include <algorithm>
#include <utility>

// The vectors run parallel: entry i of codes belongs to line answerable[i]. codes is indexed
// without a check and must be at least as long as answerable, while syllables may be shorter.
void TCourseFocus::Reset(const std::vector<int> &answerable, const std::vector<AnsiString> &codes,
                         const std::vector<double> &frequency,
                         const std::vector<AnsiString> &syllables)
{
    FReset = true;
    FAnswerable = answerable;
    // The by-line vectors are sized by the highest line number, not by the count: answerable {2,
    // 5} gives six entries, of which 0, 1, 3 and 4 stay empty. No lines at all gives -1 and so
    // empty vectors.
    const int last =
        answerable.empty() ? -1 : *std::max_element(answerable.begin(), answerable.end());
    FCodes.assign(size_t(last + 1), AnsiString());
    FInitials.assign(FCodes.size(), AnsiString());
    FFinals.assign(FCodes.size(), AnsiString());
    for (size_t i = 0; i < answerable.size(); ++i) {
        const size_t line = size_t(answerable[i]);
        FCodes[line] = codes[i];
        // Without its syllable a line has no parts to match: an initial of its own no name has.
        if (i < syllables.size())
            SplitSyllable(syllables[i], FInitials[line], FFinals[line]);
        else
            FInitials[line] = FFinals[line] = "?";
    }
    FCourse.Reset(answerable, codes, frequency);
    FAllowed.assign(FCodes.size(), 0);
    // Makes the next Update derive again even when Course and Focus are as before, since the codes
    // beneath them may differ.
    FDerived = false;
    FSetAside = false;
}

// The result speaks of the lines alone. The set-aside note and the part keys can change while it
// is false, so callers should look at TakeSetAsideNote whatever is returned.
bool TCourseFocus::Update(const std::function<TCourseKnowledge(int line)> &knowledge, int reached)
{
    // The course is derived on each call while it is on, because the learner's knowledge moves
    // without any field here showing it. With it off, the lines depend only on Course and Focus,
    // which the next test compares.
    const bool courseChanged = Course && FCourse.Derive(knowledge, reached);
    if (FDerived && !courseChanged && FDerivedCourse == Course && FDerivedFocus == Focus)
        return false;
    // Must be worked out before FDerivedFocus is overwritten below, or it would find no change.
    const bool focusChanged = !FDerived || FDerivedFocus != Focus;
    FDerived = true;
    FDerivedCourse = Course;
    FDerivedFocus = Focus;
    const std::vector<int> &base = Course ? FCourse.Lines() : FAnswerable;
    std::vector<int> lines;
    lines.reserve(base.size());
    FPartKeys.reset();
    for (int line : base) {
        const size_t l = size_t(line);
        if (Focus.Empty() || Focus.Allows(FInitials[l], FFinals[l], FCodes[l]))
            lines.push_back(line);
        // The keys that type a chosen part here: the first the initial, the second the final,
        // and both a syllable without a consonant initial.
        const AnsiString &code = FCodes[l];
        // Only the part keys need a two-key code; a line with another code length has already been
        // kept or dropped above.
        if (code.size() != 2)
            continue;
        // With the focus on "ang", a line of empty initial and final "ang" sets both flags and
        // marks both its keys; a line "sh" + "ang" marks only its second. A flag is set only by a
        // part that also makes Allows true, so the marked keys come from kept lines.
        const bool initial = FInitials[l].empty()
                                 ? Focus.HasPart(NoInitialName()) || Focus.HasPart(FFinals[l])
                                 : Focus.HasPart(FInitials[l]);
        const bool final = Focus.HasPart(FFinals[l]) || (initial && FInitials[l].empty());
        for (const auto &[typed, key] : {std::pair(initial, code[0]), std::pair(final, code[1])})
            if (typed && KeySlotOf(key) >= 0)
                FPartKeys[size_t(KeySlotOf(key))] = true;
    }
    // A focus on keys that nothing asked uses is set aside: the learner is told once, and
    // again only after it was in force or changed.
    const bool setAside = !Focus.Empty() && lines.empty();
    if (setAside)
        lines = base;
    // FSetAside still holds the previous outcome here, so it may be assigned only after this test.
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

bool TCourseFocus::Allows(int line) const
{
    if (!Active())
        return true;
    return line >= 0 && line < int(FAllowed.size()) && FAllowed[size_t(line)];
}

// Reading clears the note, so several set-asides between two calls are reported as one.
bool TCourseFocus::TakeSetAsideNote()
{
    const bool note = FSetAsideNote;
    FSetAsideNote = false;
    return note;
}

AnsiString KeyPartsText(const TSchemeTables &tables, int slot)
{
    const char letter = KeyLetter(slot);
    AnsiString parts;
    // A consonant that is its own initial stands first.
    if (slot < kSemicolonSlot && IsConsonantInitial(char('a' + slot)))
        parts = AnsiString(1, char('a' + slot));
    // PartKeys and Parts are read at the same index: entry i of one is the key of entry i of the
    // other.
    for (int i = 0; i < tables.PartKeys.Count(); ++i)
        if (KeySlotOf(tables.PartKeys[i]) == slot) {
            if (!parts.empty())
                parts += Ansi("、");
            parts += tables.Parts[i];
        }
    return AnsiString(1, letter) + (parts.empty() ? AnsiString() : Ansi("：") + parts);
}

AnsiString TCourseFocus::StatusText(const TSchemeTables &tables) const
{
    AnsiString text;
    if (Course) {
        for (int slot : FCourse.NewKeys())
            text += Ansi("新键 ") + KeyPartsText(tables, slot) + "  ";
        text += Ansi("课程第 ") + std::to_string(FCourse.Stage()) + Ansi(" 级，") +
                std::to_string(FCourse.UnlockedKeys()) + "/" +
                std::to_string(FCourse.KeyOrder().size()) + Ansi(" 键");
        if (FCourse.NextKey() >= 0)
            text += Ansi("，下一键 ") + AnsiString(1, KeyLetter(FCourse.NextKey())) +
                    Ansi("：已掌握 ") + std::to_string(FCourse.Good()) + "/" +
                    std::to_string(FCourse.Needed());
    }
    // A focus that was set aside is left out, although Focus itself still holds it.
    if (FocusInForce())
        text += AnsiString(text.empty() ? "" : "  ") + Ansi("专项：") + Focus.Shown();
    return text;
}

AnsiString TCourseFocus::CourseKeysText() const
{
    if (!Course || FCourse.UnlockedKeys() == 0)
        return AnsiString();
    const std::vector<int> &order = FCourse.KeyOrder();
    auto keys = [&order](size_t from, size_t to) {
        AnsiString text;
        for (size_t i = from; i < to && i < order.size(); ++i)
            text += AnsiString(text.empty() ? "" : " ") + KeyLetter(order[i]);
        return text;
    };
    // Takes the first keys of the order as the open ones. With 6 open, indexes 0 to 5 are listed
    // as open, index 6 is the next key, and the locked list starts at 7, hence open + 1 below.
    const size_t open = size_t(FCourse.UnlockedKeys());
    AnsiString text = Ansi("课程第 ") + std::to_string(FCourse.Stage()) +
                      Ansi(" 级，键按开放的顺序：已开 ") + keys(0, open);
    if (FCourse.NextKey() < 0)
        return text + Ansi("（全部）");
    text += Ansi("；下一键 ") + AnsiString(1, KeyLetter(FCourse.NextKey())) +
            Ansi("（已开的音节中已掌握 ") + std::to_string(FCourse.Good()) + "/" +
            std::to_string(FCourse.Needed()) + Ansi(" 个即开）");
    if (open + 1 < order.size())
        text += Ansi("；还没开 ") + keys(open + 1, order.size());
    return text;
}

std::bitset<kKeyCount> TCourseFocus::DimmedKeys() const
{
    std::bitset<kKeyCount> dimmed;
    // Keys outside the course's order stay undimmed.
    if (Course)
        for (int slot : FCourse.KeyOrder())
            dimmed[size_t(slot)] = !FCourse.KeyUnlocked(slot);
    return dimmed;
}

std::bitset<kKeyCount> TCourseFocus::OutlinedKeys() const
{
    std::bitset<kKeyCount> outlined;
    // With no focus in force the loop ends at once and the set is empty. Chosen keys are read
    // live, but part keys date from the last Update.
    for (int slot = 0; FocusInForce() && slot < kKeyCount; ++slot)
        outlined[size_t(slot)] = Focus.Has(slot) || FPartKeys[size_t(slot)];
    return outlined;
}

AnsiString FocusSetAsideMessage(const TFocus &focus)
{
    return Ansi(focus.Parts().empty() ? "专项练习所选的键（" : "专项练习所选的声韵和键（") +
           focus.Shown() +
           Ansi("）在当前可练的音节中一个也用不到，这次先不按专项练习。专项的设置仍然保留，"
                "可在“专项练习…”中另选。");
}

TCourseKnowledge CourseKnowledgeOf(const TWeakTable &weak, int line)
{
    const TWeakInfo info = weak.Info(line);
    return {info.Seen, info.Confidence};
}
