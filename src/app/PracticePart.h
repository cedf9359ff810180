#pragma once

#include "session/View.h"
#include "toolkit/Controls.h"
#include "toolkit/Menus.h"
#include "words/PracticeRunner.h"
#include "app/PromptView.h"

#include <functional>

// The trainer window's part for what is practised: the 练习内容 submenu, and the prompt the view
// asks: a syllable with its character and the hint beside them, or the row that shows a word or a
// part of a text with the note on the text and the hint under it.
class TPracticePart
{
public:
    // The practice chosen is the runner's; the labels of the syllable, its character and the hint
    // are the window's. Both outlive the part.
    TPracticePart(TForm &owner, TPracticeRunner &runner, TLabel &syllable, TLabel &character,
                  TLabel &hint);

    TMenuItem Menu;      // what is practised, a submenu of:
    TMenuItem Syllables; // ... single syllables, the drill as it always was
    TMenuItem Words;     // ... words
    TMenuItem Text;      // ... a text
    TMenuItem Separator;
    TMenuItem OpenText; // ... choose the text
    TPromptView Row;
    TLabel Note;

    // The learner chose another practice or text: the window asks the next prompt.
    std::function<void()> OnChosen;

    // Shows the prompt of the view, and the practice in use in the menu.
    void Show(const TView &view);
    void Check();

private:
    void Choose(TPracticeKind kind);
    void OpenTextClick();
    void ShowRow(const TView &view);
    void ShowSyllable(const TView &view);

    TForm &FOwner;
    TPracticeRunner &FRunner;
    TLabel &FSyllable, &FCharacter, &FHint;
    // What is shown: the prompt, and the syllable's texts.
    int FPrompt = 0;
    TPracticeKind FKind = TPracticeKind::Syllables;
    AnsiString FText, FCharacterText;
    bool FCharacterOnly = false;
};
