#pragma once

#include "core/Names.h"
#include "core/Scheme.h"
#include "toolkit/KeyPress.h"
#include "toolkit/Text.h"

#include <functional>
#include <vector>

// The names of the hint modes as the menu and the settings file give them, by THintMode.
extern const char *const kHintModeNames[3];
// The hint mode a name of kHintModeNames gives; any other text means hmImmediate.
int HintModeNamed(const AnsiString &name);

// One syllable to answer and the keys that type it.
struct TPromptSyllable
{
    AnsiString Syllable;
    AnsiString Code;
};
// What the learner is asked to type: its syllables in turn, each with its two keys.
using TPrompt = std::vector<TPromptSyllable>;

// A step on the keyboard picture: light the key of Slot, with its label or not; Slot -1 returns
// the lit key to normal. With Lit false, the key of Slot is drawn normal: the other of two lit.
struct TKeyStep
{
    int Slot = -1;
    bool Label = false;
    bool Lit = true;
};

// What the record of answers is told.
struct TRecordStep
{
    enum TKind { Shown, Right, Wrong };
    TKind Kind = Shown;
    int Syllable = 0; // its place in the prompt
    int Key = 0;      // Right and Wrong: the key of the syllable, 0 first, 1 second
    bool Lit = false; // Right: the key was lit when it was pressed
    char Pressed = 0; // Wrong: the key pressed, '?' for a character from an input method,
                      // kAnswerAsked when the learner asked for the answer
};

enum class TTimerStep { Keep, Start, Stop };

// What the window shows after the drill took an input. The steps come in the order the drill
// takes them; the rest is how things stand at the end.
struct TDrillAnswer
{
    bool BoxChanged = false; // the drill set the box to Box, with the caret at Caret
    AnsiString Box;
    int Caret = 0;
    AnsiString Hint; // kept while hidden, as a hidden label keeps its caption
    bool HintShown = false;
    bool CapsLock = false; // the note that Caps Lock is on is shown
    int LitKey = -1;       // the slot of the key lit at the end, or -1
    bool LitLabel = false;
    int AlsoLit = -1; // the slot of a second key lit at the end, beside LitKey, or -1
    std::vector<TKeyStep> Keys;
    int Beeps = 0; // each a wrong key
    std::vector<TRecordStep> Record;
    TTimerStep Timer = TTimerStep::Keep; // the hint's timer, started for HintDelayMs or stopped
    bool Finished = false;               // the prompt was typed right through: ask the next
    bool Asked = false; // the learner asked for the answer: a miss, without a beep
    TKeyUse Use;        // Key: what the box does with the key
};

// The drill over a prompt: takes the answer box's text after each change the learner makes, and
// the hint's timer, and answers with what the window must show. Each change the drill makes to
// the box is taken as if the box had told it, to the end, before the drill goes on, as a box's
// change event runs inside the call that changed it.
class TDrill
{
public:
    static constexpr int HintDelayMs = 2000;

    // The keys' labels (kKeyCount, by slot), for the hint after a wrong second key, and whether
    // the picture draws the ; key. The labels are the caller's and outlive the drill.
    void SetKeys(const AnsiString *labels, bool semicolonKey);
    int HintMode() const { return FHintMode; }
    // Whether a prompt is being answered.
    bool Active() const { return FAt < FPrompt.size(); }
    const TPrompt &Prompt() const { return FPrompt; }
    // The place in the prompt of the syllable being answered.
    int At() const { return int(FAt); }
    // The code of the syllable being answered; empty when none is.
    AnsiString Expected() const;

    // A new prompt: its syllable at is shown (those before it count as typed), and the box emptied.
    TDrillAnswer Start(TPrompt prompt, int at = 0);
    // The box reads box after the learner changed it.
    TDrillAnswer Type(const AnsiString &box);
    // A key pressed in the box, before the box takes it (see KeyRole).
    TDrillAnswer Key(const TKeyPress &key);
    // How the answer is told: the syllable's pinyin, its parts and their keys. Unset, the pinyin
    // and the keys.
    std::function<AnsiString(const TPromptSyllable &syllable)> Explain;
    // How a wrong second key is told; unset, or giving nothing, by the key's label.
    std::function<AnsiString(const TPromptSyllable &syllable)> ExplainSecond;
    // The hint's delay is over.
    TDrillAnswer Tick();
    // The learner chose another hint mode (THintMode).
    TDrillAnswer SetHintMode(int mode);

private:
    void Change(TDrillAnswer &answer);
    void Check(TDrillAnswer &answer);
    void Miss(TDrillAnswer &answer, int key, const std::vector<AnsiString> &typed);
    void ShowNextKey(TDrillAnswer &answer);
    void SetBox(TDrillAnswer &answer, const AnsiString &text);
    void Unlight(TDrillAnswer &answer);
    void Light(TDrillAnswer &answer, int slot, bool label);
    void Reveal(TDrillAnswer &answer);
    void Tell(TDrillAnswer &answer, TRecordStep step);
    void Hide();
    void StartTimer(TDrillAnswer &answer);
    TDrillAnswer Finish(TDrillAnswer answer) const;

    const AnsiString *FLabels = nullptr;
    bool FSemicolonKey = false;
    TPrompt FPrompt;
    size_t FAt = 0;
    AnsiString FBox;
    AnsiString FHint;
    bool FHintShown = false;
    bool FCapsLock = false;
    int FLit = -1;
    bool FLitLabel = false;
    int FHintMode = hmImmediate;
    bool FHintDue = false; // the next key is lit for the current syllable
    int FAlsoLit = -1;
    bool FCapsLockOn = false; // the last letter key told that Caps Lock is on
    bool FRevealed = false;   // the hint shows the answer, until the syllable is typed
};

// What a key pressed in the answer box is to the drill.
enum class TKeyRole {
    Box,         // the box takes it as ever: a letter, a digit, an edit key...
    NotAnswer,   // a key with Ctrl, Alt or Meta that would type: the box drops it, nothing happens
    CapsLetter,  // a capital letter without Shift, Caps Lock on: typed as its lower-case letter
    ShowAnswer,  // Tab: the answer is shown, and the focus stays
};
TKeyRole KeyRole(const TKeyPress &key);

// The drill's prompt in the codes of the tables, to go on from the syllable being answered; empty
// when nothing is being answered or a syllable from that one on has no code of two keys there.
TPrompt RecodedPrompt(const TDrill &drill, const TSchemeTables &tables, bool semicolonKey);

// The characters of a text, a Chinese character's bytes taken together: what the learner typed,
// one key or one character from an input method each.
std::vector<AnsiString> CharsOf(const AnsiString &text);
