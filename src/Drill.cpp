#include "Drill.h"

#include <utility>

const char *const kHintModeNames[3] = {"立即", "延时", "出错后"};

int HintModeNamed(const AnsiString &name)
{
    for (int mode = hmImmediate; mode <= hmAfterMiss; ++mode)
        if (name == Ansi(kHintModeNames[mode]))
            return mode;
    return hmImmediate;
}

namespace {

// The byte at index, as a one-character text; empty where the text is shorter.
AnsiString CharAt(const AnsiString &text, size_t index)
{
    return index < text.size() ? text.substr(index, 1) : AnsiString();
}

// The key a typed character names; '?' for a character from an input method.
char KeyOf(const AnsiString &typed)
{
    return typed.size() == 1 ? typed[0] : '?';
}

// Whether typed is the capital of the lower-case letter expected: the mark of Caps Lock.
bool IsUpperCaseOf(const AnsiString &typed, const AnsiString &expected)
{
    return typed.size() == 1 && expected.size() == 1 && expected[0] >= 'a' && expected[0] <= 'z' &&
           typed[0] == expected[0] - 'a' + 'A';
}

} // namespace

std::vector<AnsiString> CharsOf(const AnsiString &text)
{
    std::vector<AnsiString> chars;
    for (size_t i = 0; i < text.size(); i += chars.back().size())
        chars.push_back(text.substr(i, CharLength(text, i)));
    return chars;
}

void TDrill::SetKeys(const AnsiString *labels, bool semicolonKey)
{
    FLabels = labels;
    FSemicolonKey = semicolonKey;
}

AnsiString TDrill::Expected() const
{
    return Active() ? FPrompt[FAt].Code : AnsiString();
}

TDrillAnswer TDrill::Start(TPrompt prompt)
{
    TDrillAnswer answer;
    FPrompt = std::move(prompt);
    FAt = 0;
    if (!Active())
        return Finish(std::move(answer));
    FHintDue = FHintMode == hmImmediate;
    Tell(answer, {TRecordStep::Shown, 0});
    SetBox(answer, AnsiString());
    return Finish(std::move(answer));
}

TDrillAnswer TDrill::Type(const AnsiString &box)
{
    TDrillAnswer answer;
    if (!Active())
        return Finish(std::move(answer));
    FBox = box;
    Change(answer);
    return Finish(std::move(answer));
}

TDrillAnswer TDrill::Tick()
{
    TDrillAnswer answer;
    if (Active() && !FHintDue) {
        FHintDue = true;
        ShowNextKey(answer);
    }
    return Finish(std::move(answer));
}

TDrillAnswer TDrill::SetHintMode(int mode)
{
    TDrillAnswer answer;
    FHintMode = mode;
    if (Active()) {
        FHintDue = FHintDue || mode == hmImmediate;
        if (FHintDue)
            ShowNextKey(answer);
        StartTimer(answer);
    }
    return Finish(std::move(answer));
}

// The box changed: the typed key is lit, then the key to press next when it is due; otherwise a
// new syllable starts with no key lit, and the typed key stays lit. Then the box is checked.
void TDrill::Change(TDrillAnswer &answer)
{
    const std::vector<AnsiString> typed = CharsOf(FBox);
    Unlight(answer);
    if (!typed.empty())
        Light(answer, KeySlotOf(typed.back()), false);
    if (FHintDue)
        ShowNextKey(answer);
    else if (typed.empty())
        Unlight(answer);
    StartTimer(answer);
    Check(answer);
}

void TDrill::StartTimer(TDrillAnswer &answer)
{
    answer.Timer = FHintMode == hmDelayed && !FHintDue ? TTimerStep::Start : TTimerStep::Stop;
}

// Each change of the box below is taken nested, and hides the hint for an empty box or a right
// first key: so the hint is set and shown only after the change. A character from an input
// method counts as one key, a wrong one.
void TDrill::Check(TDrillAnswer &answer)
{
    const std::vector<AnsiString> typed = CharsOf(FBox);
    const AnsiString expected = Expected();
    if (typed.empty()) {
        Hide();
    } else if (typed.size() == 1) {
        if (FBox != CharAt(expected, 0))
            return Miss(answer, 0, typed);
        Tell(answer, {TRecordStep::Right, int(FAt), 0, FHintDue});
        Hide();
    } else if (typed.size() == 2) {
        if (FBox != expected)
            return Miss(answer, 1, typed);
        Tell(answer, {TRecordStep::Right, int(FAt), 1, FHintDue});
        if (++FAt < FPrompt.size()) {
            FHintDue = FHintMode == hmImmediate;
            Tell(answer, {TRecordStep::Shown, int(FAt)});
            SetBox(answer, AnsiString());
        } else {
            answer.Finished = true;
        }
        Hide();
    }
}

// A wrong key of the syllable (0 first, 1 second): a beep, the box back to the keys before it,
// and the hint: the first key's letter, or the second key's label.
void TDrill::Miss(TDrillAnswer &answer, int key, const std::vector<AnsiString> &typed)
{
    const AnsiString expected = CharAt(Expected(), size_t(key));
    if (typed[size_t(key)] != expected)
        Tell(answer, {TRecordStep::Wrong, int(FAt), key, false, KeyOf(typed[size_t(key)])});
    FHintDue = true;
    ++answer.Beeps;
    SetBox(answer, key == 0 ? AnsiString() : typed[0]);
    const int slot = KeySlotOf(expected);
    FHint = key == 0 ? expected : slot >= 0 && FLabels ? FLabels[slot] : AnsiString();
    FHintShown = true;
    FCapsLock = IsUpperCaseOf(typed[size_t(key)], expected);
}

void TDrill::Hide()
{
    FHintShown = false;
    FCapsLock = false;
}

// The first key of the code for an empty box, the second with its label after one key.
void TDrill::ShowNextKey(TDrillAnswer &answer)
{
    const size_t typed = CharsOf(FBox).size();
    if (typed < 2) {
        Unlight(answer);
        Light(answer, KeySlotOf(CharAt(Expected(), typed)), typed == 1);
    }
}

// Emptying the box always counts as a change; setting a text only when it differs.
void TDrill::SetBox(TDrillAnswer &answer, const AnsiString &text)
{
    if (!text.empty() && text == FBox)
        return;
    FBox = text;
    answer.BoxChanged = true;
    Change(answer);
}

void TDrill::Unlight(TDrillAnswer &answer)
{
    answer.Keys.push_back({-1, false});
    FLit = -1;
    FLitLabel = false;
}

void TDrill::Light(TDrillAnswer &answer, int slot, bool label)
{
    // A character on no key lights nothing; nor does the ; key where the picture has none.
    if (slot < 0 || (slot == kSemicolonSlot && !FSemicolonKey))
        return;
    answer.Keys.push_back({slot, label});
    FLit = slot;
    FLitLabel = label;
}

void TDrill::Tell(TDrillAnswer &answer, TRecordStep step)
{
    answer.Record.push_back(step);
}

TDrillAnswer TDrill::Finish(TDrillAnswer answer) const
{
    answer.Box = FBox;
    answer.Caret = int(FBox.size());
    answer.Hint = FHint;
    answer.HintShown = FHintShown;
    answer.CapsLock = FCapsLock;
    answer.LitKey = FLit;
    answer.LitLabel = FLitLabel;
    return answer;
}

TPrompt RecodedPrompt(const TDrill &drill, const TSchemeTables &tables, bool semicolonKey)
{
    if (!drill.Active())
        return {};
    TPrompt prompt(drill.Prompt().begin() + drill.At(), drill.Prompt().end());
    for (TPromptSyllable &syllable : prompt) {
        syllable.Code = SchemeCode(tables, syllable.Syllable);
        if (!IsTwoKeyCode(syllable.Code, semicolonKey))
            return {};
    }
    return prompt;
}
