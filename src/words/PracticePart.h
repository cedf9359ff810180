#pragma once

#include "Drill.h"
#include "toolkit/Controls.h"
#include "toolkit/IniFile.h"
#include "toolkit/Menus.h"
#include "words/PracticeRunner.h"
#include "words/PromptView.h"

#include <functional>

// The trainer window's part for words and text: the 练习内容 submenu, the row that shows a word or
// a part of a text, the note on the text, and the practice behind them.
class TPracticePart
{
public:
    explicit TPracticePart(TForm &owner);

    TMenuItem Menu;      // what is practised, a submenu of:
    TMenuItem Syllables; // ... single syllables, the drill as it always was
    TMenuItem Words;     // ... words
    TMenuItem Text;      // ... a text
    TMenuItem Separator;
    TMenuItem OpenText; // ... choose the text
    TPromptView Row;
    TLabel Note;
    TPracticeRunner Runner;

    // The learner chose another practice or text: the window asks the next prompt.
    std::function<void()> OnChosen;
    // The settings file while the window is open.
    std::function<TIniFile *()> Settings;

    // The practice kept in the settings file.
    void Load(const TIniFile &settings);
    TPracticeKind Kind() const { return Runner.Kind(); }
    // The next word or part of the text, shown in the row; an empty prompt in syllable practice,
    // or when no word or text can be had (the menu then shows syllable practice).
    TPrompt Next(TPickMode mode, long long draw, const TPracticeContext &context);
    // Syllable practice shows its own row: this one is hidden.
    void Hide();
    // The row follows the drill: the syllable being answered stands out.
    void Follow(const TDrill &drill);
    // The prompt was typed through.
    void Done() { Runner.Done(Settings ? Settings() : nullptr); }
    // The window lost the keys: the place in the text is kept, without waiting for the disk.
    void Away() { Runner.KeepPlace(Settings ? Settings() : nullptr); }
    // The window closes: the place in the text is kept.
    void Close();

private:
    void Choose(TPracticeKind kind);
    void OpenTextClick();
    void Check();

    TForm &FOwner;
    std::vector<int> FCellOf;
};
