#pragma once

#include "toolkit/Controls.h"
#include "toolkit/IniFile.h"
#include "toolkit/Menus.h"
#include "words/PracticeRunner.h"
#include "words/PromptView.h"

#include <functional>

// The trainer window's part for words and text: the 练习内容 submenu, and the row that shows a
// word or a part of a text with the note on the text.
class TPracticePart
{
public:
    // The practice chosen is the runner's, which outlives the part.
    TPracticePart(TForm &owner, TPracticeRunner &runner);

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
    // The settings file while the window is open.
    std::function<TIniFile *()> Settings;

    // The menu shows the practice in use.
    void Check();
    // Shows the row of a word or a text, prompt the number of the one asked; hidden under
    // syllables.
    void Show(bool shown, int prompt, const std::vector<TPromptCell> &cells, int current,
              const AnsiString &note);

private:
    void Choose(TPracticeKind kind);
    void OpenTextClick();

    TForm &FOwner;
    TPracticeRunner &FRunner;
    int FPrompt = 0; // the prompt the row shows
};
