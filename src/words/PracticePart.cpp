#include "words/PracticePart.h"

#include "toolkit/Dialogs.h"

TPracticePart::TPracticePart(TForm &owner, TPracticeRunner &runner)
    : Menu(owner), Syllables(owner), Words(owner), Text(owner), Separator(owner),
      OpenText(owner), Row(owner), Note(owner), FOwner(owner), FRunner(runner)
{
    Menu.SetCaption(Ansi("练习内容(&W)"));
    for (const auto &[item, kind] :
         {std::pair(&Syllables, TPracticeKind::Syllables), std::pair(&Words, TPracticeKind::Words),
          std::pair(&Text, TPracticeKind::Text)}) {
        item->SetCaption(PracticeKindName(kind));
        item->SetRadioItem(true);
        item->OnClick = [this, kind = kind] { Choose(kind); };
        Menu.Add(*item);
    }
    Syllables.SetChecked(true);
    Separator.SetCaption("-");
    Menu.Add(Separator);
    OpenText.SetCaption(Ansi("打开文章(&O)…"));
    OpenText.OnClick = [this] { OpenTextClick(); };
    Menu.Add(OpenText);
    // Over the answer box, across the window, below the status line.
    Row.SetBounds(16, 24, 730, 46);
    Row.SetVisible(false);
    Note.SetBounds(300, 96, 200, 16);
    Note.SetVisible(false);
}

void TPracticePart::Check()
{
    (FRunner.Kind() == TPracticeKind::Words  ? Words
     : FRunner.Kind() == TPracticeKind::Text ? Text
                                             : Syllables)
        .SetChecked(true);
}

void TPracticePart::Choose(TPracticeKind kind)
{
    if (kind == FRunner.Kind())
        return;
    FRunner.Choose(kind, Settings ? Settings() : nullptr);
    if (OnChosen)
        OnChosen();
}

void TPracticePart::OpenTextClick()
{
    TOpenDialog dialog(FOwner);
    dialog.Filter = "*.txt|*.txt";
    if (!dialog.Execute())
        return;
    TIniFile *settings = Settings ? Settings() : nullptr;
    if (!FRunner.OpenText(dialog.FileName, settings))
        return;
    FRunner.Choose(TPracticeKind::Text, settings);
    Check();
    if (OnChosen)
        OnChosen();
}

void TPracticePart::Show(bool shown, int prompt, const std::vector<TPromptCell> &cells,
                         int current, const AnsiString &note)
{
    if (!shown) {
        Row.SetVisible(false);
        Note.SetVisible(false);
        return;
    }
    if (prompt != FPrompt || !Row.Visible()) {
        FPrompt = prompt;
        Row.SetCells(cells);
        Row.SetVisible(true);
        Note.SetCaption(note);
        Note.SetVisible(!note.empty());
    }
    Row.SetCurrent(current);
}
