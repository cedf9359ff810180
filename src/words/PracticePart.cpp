/*
 * Builds the menu that picks what is practised and shows the current word or part of a text in a
 * row with a note. Choices and settings go to Runner, which also supplies each item. Next puts the
 * item's cells in the row and hands its prompt to the caller; Follow then needs that same prompt's
 * drill, since it maps syllables to cells through FCellOf.
 */
#include "words/PracticePart.h"

#include "toolkit/Dialogs.h"

TPracticePart::TPracticePart(TForm &owner)
    : Menu(owner), Syllables(owner), Words(owner), Text(owner), Separator(owner),
      OpenText(owner), Row(owner), Note(owner), FOwner(owner)
{
    Menu.SetCaption(Ansi("练习内容(&W)"));
    for (const auto &[item, kind] :
         {std::pair(&Syllables, TPracticeKind::Syllables), std::pair(&Words, TPracticeKind::Words),
          std::pair(&Text, TPracticeKind::Text)}) {
        item->SetCaption(PracticeKindName(kind));
        item->SetRadioItem(true);
        // The init capture copies the kind, as C++17 lambdas cannot capture a structured binding
        // by name.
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

void TPracticePart::Load(const TIniFile &settings)
{
    Runner.Load(settings);
    Check();
}

void TPracticePart::Check()
{
    (Kind() == TPracticeKind::Words  ? Words
     : Kind() == TPracticeKind::Text ? Text
                                     : Syllables)
        .SetChecked(true);
}

void TPracticePart::Choose(TPracticeKind kind)
{
    if (kind == Kind())
        return;
    Runner.Choose(kind, Settings ? Settings() : nullptr);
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
    // A cancelled dialog or a failed open returns before the kind changes, so the practice goes on
    // as it was.
    if (!Runner.OpenText(dialog.FileName, settings))
        return;
    Runner.Choose(TPracticeKind::Text, settings);
    Check();
    if (OnChosen)
        OnChosen();
}

TPrompt TPracticePart::Next(TPickMode mode, long long draw, const TPracticeContext &context)
{
    TPracticeContext sized = context;
    sized.Width = [this](const TPromptCell &cell) { return Row.CellWidth(cell); };
    sized.Room = Row.Width();
    TPracticeItem item = Runner.Next(mode, draw, sized, Settings ? Settings() : nullptr);
    Check();
    // An empty prompt leaves row, note and FCellOf untouched.
    if (item.Prompt.empty())
        return {};
    FCellOf = std::move(item.CellOf);
    Row.SetCells(std::move(item.Cells));
    Row.SetVisible(true);
    Note.SetCaption(item.Note);
    Note.SetVisible(!item.Note.empty());
    return std::move(item.Prompt);
}

void TPracticePart::Hide()
{
    Row.SetVisible(false);
    Note.SetVisible(false);
}

void TPracticePart::Follow(const TDrill &drill)
{
    if (!Row.Visible())
        return;
    // A drill no longer active counts as typed through, so the full prompt size is passed.
    Runner.Typed(drill.Active() ? drill.At() : int(drill.Prompt().size()));
    // Cells shown but not typed make the two indexes differ: for 你，好 FCellOf is {0, 2}, so
    // syllable 1 marks cell 2. Past the end the index is the cell count, 3, which is no cell.
    Row.SetCurrent(drill.Active() && size_t(drill.At()) < FCellOf.size()
                       ? FCellOf[size_t(drill.At())]
                       : int(Row.Cells().size()));
}

void TPracticePart::Close()
{
    Runner.SavePlace(Settings ? Settings() : nullptr);
}
