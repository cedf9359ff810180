/*
 * Builds the practice submenu and lays out the prompt the window shows. A choice in the menu goes
 * to the runner first and then to OnChosen, so that the window can ask the next prompt. That
 * prompt comes back through Show, which fills either the row or the syllable labels. The prompt id
 * and kind kept from the last call let repeated calls skip work already done.
 */
#include "app/PracticePart.h"

#include "toolkit/Dialogs.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Where the open-text dialog starts: the folder of the text chosen before, while it is there, or
// the home folder.
AnsiString TextFolder(const AnsiString &chosen)
{
    const QFileInfo file(ToUnicode(chosen));
    // Only the folder has to exist; the text itself may have been moved or deleted since.
    if (!chosen.empty() && file.absoluteDir().exists())
        return FromUnicode(file.absolutePath());
    return FromUnicode(QDir::homePath());
}

} // namespace

TPracticePart::TPracticePart(TForm &owner, TPracticeRunner &runner, TLabel &syllable,
                             TLabel &character, TLabel &hint)
    : Menu(owner), Syllables(owner), Words(owner), Text(owner), Separator(owner),
      OpenText(owner), Row(owner), Note(owner), FOwner(owner), FRunner(runner),
      FSyllable(syllable), FCharacter(character), FHint(hint)
{
    Menu.SetCaption(Ansi("练习内容(&W)"));
    for (const auto &[item, kind] :
         {std::pair(&Syllables, TPracticeKind::Syllables), std::pair(&Words, TPracticeKind::Words),
          std::pair(&Text, TPracticeKind::Text)}) {
        item->SetCaption(PracticeKindName(kind));
        item->SetRadioItem(true);
        // The kind is copied into the handler, which runs long after the loop's list is gone.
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
    // Picking the practice already in use raises no OnChosen, so the current prompt stays.
    if (kind == FRunner.Kind())
        return;
    FRunner.Choose(kind);
    if (OnChosen)
        OnChosen();
}

void TPracticePart::OpenTextClick()
{
    TOpenDialog dialog(FOwner);
    dialog.Filter = "*.txt|*.txt";
    dialog.InitialDir = TextFolder(FRunner.Text.File());
    if (!dialog.Execute())
        return;
    if (!FRunner.OpenText(dialog.FileName))
        return;
    // Opening a text does not pass through Choose, so the mark is taken from the runner here.
    Check();
    if (OnChosen)
        OnChosen();
}

void TPracticePart::Show(const TView &view)
{
    const bool asked = view.PromptId != FPrompt;
    ShowRow(view);
    ShowSyllable(view);
    if (asked)
        Check();
    // Stored last, because ShowRow and ShowSyllable compare the view with the previous prompt and
    // kind.
    FPrompt = view.PromptId;
    FKind = view.Kind;
}

void TPracticePart::ShowRow(const TView &view)
{
    if (view.Kind == TPracticeKind::Syllables) {
        Row.SetVisible(false);
        Note.SetVisible(false);
        return;
    }
    if (view.PromptId != FPrompt || !Row.Visible()) {
        Row.SetCells(view.Cells);
        Row.SetVisible(true);
        Note.SetCaption(view.Note);
        Note.SetVisible(!view.Note.empty());
    }
    // Must follow SetCells, which clears the current cell; within one prompt only this mark moves.
    Row.SetCurrent(view.CurrentCell);
}

void TPracticePart::ShowSyllable(const TView &view)
{
    const bool row = view.Kind != TPracticeKind::Syllables;
    if (view.PromptId == FPrompt && view.Kind == FKind && view.Syllable == FText &&
        view.Character == FCharacterText && view.CharacterOnly == FCharacterOnly)
        return;
    FText = view.Syllable;
    FCharacterText = view.Character;
    FCharacterOnly = view.CharacterOnly;
    // CharacterOnly hides the syllable only when there is a character to show instead.
    FSyllable.SetVisible(!row && (view.Character.empty() || !view.CharacterOnly));
    FCharacter.SetVisible(!row && !view.Character.empty());
    if (row) {
        FHint.SetBounds(152, 76, FHint.Width(), FHint.Height());
        return;
    }
    FSyllable.SetCaption(view.Syllable);
    FCharacter.SetCaption(view.Character);
    // The character right of the syllable, or in its place when alone, and the hint where the
    // design puts it, or right of both when they are wider than it leaves room for (zhuang).
    const int left = 24, hintLeft = 140, gap = 6;
    int right = left;
    if (FSyllable.Visible())
        right = FSyllable.Left() + FSyllable.Width() + gap;
    if (FCharacter.Visible()) {
        FCharacter.SetLeft(FSyllable.Visible() ? right + gap : left);
        right = FCharacter.Left() + FCharacter.Width() + gap;
    }
    // With the syllable at 24 and 50 wide, a character 30 wide starts at 86 and right ends at 122,
    // so the hint stays at 140; a syllable 80 wide pushes it to 152.
    FHint.SetBounds(std::max(hintLeft, right), 36, FHint.Width(), FHint.Height());
}
