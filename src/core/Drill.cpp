#include "core/Drill.h"

#include <algorithm>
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

bool IsCapital(char c)
{
    return c >= 'A' && c <= 'Z';
}

} // namespace

TKeyRole KeyRole(const TKeyPress &key)
{
    if (key.Key == '\t' && !key.Ctrl && !key.Alt && !key.Meta)
        return TKeyRole::ShowAnswer;
    // A key that would type something (a letter of any layout, a digit, ;) is a shortcut's with
    // these held. Ctrl+letter types a control character, so the key itself tells.
    const bool types = (key.Key != 0 && key.Key != '\t') ||
                       (!key.Text.empty() && static_cast<unsigned char>(key.Text[0]) >= 0x20 &&
                        key.Text[0] != 0x7F);
    if (types && (key.Ctrl || key.Alt || key.Meta))
        return TKeyRole::NotAnswer;
    // A capital letter arrives without Shift only while Caps Lock is on.
    if (IsCapital(key.Key) && !key.Shift && key.Text == AnsiString(1, key.Key))
        return TKeyRole::CapsLetter;
    return TKeyRole::Box;
}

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

TDrillAnswer TDrill::Start(TPrompt prompt, int at)
{
    TDrillAnswer answer;
    FPrompt = std::move(prompt);
    FAt = size_t(std::max(0, at));
    FRevealed = false;
    if (!Active())
        return Finish(std::move(answer));
    FHintDue = FHintMode == hmImmediate;
    Tell(answer, {TRecordStep::Shown, int(FAt)});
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

TDrillAnswer TDrill::Key(const TKeyPress &key)
{
    TDrillAnswer answer;
    const TKeyRole role = KeyRole(key);
    // A letter key tells whether Caps Lock is on: a capital without Shift, a small letter with it.
    if (role != TKeyRole::NotAnswer && IsCapital(key.Key) && key.Text.size() == 1 &&
        (key.Text[0] == key.Key || key.Text[0] == key.Key - 'A' + 'a'))
        FCapsLockOn = (key.Text[0] == key.Key) != key.Shift;
    switch (role) {
    case TKeyRole::Box:
        break;
    case TKeyRole::NotAnswer:
        answer.Use.Action = TKeyUse::Drop;
        break;
    case TKeyRole::CapsLetter:
        answer.Use = {TKeyUse::Type, AnsiString(1, char(key.Key - 'A' + 'a'))};
        break;
    case TKeyRole::ShowAnswer:
        answer.Use.Action = TKeyUse::Drop;
        if (Active())
            Reveal(answer);
        break;
    }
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
        FRevealed = false;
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
// and the hint: the first key's letter, or the second key's label (or what ExplainSecond says).
void TDrill::Miss(TDrillAnswer &answer, int key, const std::vector<AnsiString> &typed)
{
    const AnsiString expected = CharAt(Expected(), size_t(key));
    if (typed[size_t(key)] != expected)
        Tell(answer, {TRecordStep::Wrong, int(FAt), key, false, KeyOf(typed[size_t(key)])});
    FHintDue = true;
    ++answer.Beeps;
    SetBox(answer, key == 0 ? AnsiString() : typed[0]);
    const int slot = KeySlotOf(expected);
    // The answer asked for stays: it says more than the key.
    if (!FRevealed) {
        const AnsiString told = key == 1 && ExplainSecond ? ExplainSecond(FPrompt[FAt]) : "";
        FHint = key == 0          ? expected
                : !told.empty()   ? told
                : slot >= 0 && FLabels ? FLabels[slot]
                                  : AnsiString();
    }
    FHintShown = true;
    FCapsLock = IsUpperCaseOf(typed[size_t(key)], expected);
}

void TDrill::Hide()
{
    FHintShown = FRevealed;
    FCapsLock = false;
}

// The answer, asked for with Tab: both keys lit, the hint naming the syllable's parts and their
// keys until the syllable is typed, and the box emptied for the pair to be typed from its start.
// It counts as a miss of both keys, once a syllable.
void TDrill::Reveal(TDrillAnswer &answer)
{
    if (!FRevealed) {
        for (int key = 0; key < 2; ++key)
            Tell(answer, {TRecordStep::Wrong, int(FAt), key, false, kAnswerAsked});
        answer.Asked = true;
    }
    FRevealed = true;
    FHintDue = true;
    SetBox(answer, AnsiString());
    const AnsiString code = Expected();
    Unlight(answer);
    Light(answer, KeySlotOf(CharAt(code, 0)), false);
    const int first = FLit;
    Light(answer, KeySlotOf(CharAt(code, 1)), true);
    if (first >= 0 && first != FLit)
        FAlsoLit = first;
    const TPromptSyllable &syllable = FPrompt[FAt];
    FHint = Explain ? Explain(syllable)
                    : syllable.Syllable + Ansi("：") + syllable.Syllable + Ansi(" → ") +
                          KeysNamed(code);
    FHintShown = true;
    StartTimer(answer);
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
    if (FAlsoLit >= 0)
        answer.Keys.push_back({FAlsoLit, false, false});
    FAlsoLit = -1;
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
    answer.CapsLock = FCapsLock || FCapsLockOn;
    answer.LitKey = FLit;
    answer.LitLabel = FLitLabel;
    answer.AlsoLit = FAlsoLit;
    return answer;
}

TPrompt RecodedPrompt(const TDrill &drill, const TSchemeTables &tables, bool semicolonKey)
{
    if (!drill.Active())
        return {};
    TPrompt prompt = drill.Prompt();
    for (size_t i = 0; i < prompt.size(); ++i) {
        const AnsiString code = SchemeCode(tables, prompt[i].Syllable);
        // A syllable typed already keeps the code it was typed with when the new scheme has none.
        if (IsTwoKeyCode(code, semicolonKey))
            prompt[i].Code = code;
        else if (int(i) >= drill.At())
            return {};
    }
    return prompt;
}
