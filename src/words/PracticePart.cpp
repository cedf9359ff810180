#include "words/PracticePart.h"

#include "Names.h"
#include "toolkit/Dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Where the open-text dialog starts: the folder of the text chosen before, while it is there, or
// the home folder.
AnsiString TextFolder(const TIniFile *settings)
{
    const AnsiString chosen =
        settings ? settings->ReadString(Ansi(settings::kSection), Ansi(settings::kText), "")
                 : AnsiString();
    const QFileInfo file(ToUnicode(chosen));
    if (!chosen.empty() && file.absoluteDir().exists())
        return FromUnicode(file.absolutePath());
    return FromUnicode(QDir::homePath());
}

} // namespace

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
    TIniFile *settings = Settings ? Settings() : nullptr;
    TOpenDialog dialog(FOwner);
    dialog.Filter = "*.txt|*.txt";
    dialog.InitialDir = TextFolder(settings);
    if (!dialog.Execute())
        return;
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
    Row.SetCurrent(drill.Active() && size_t(drill.At()) < FCellOf.size()
                       ? FCellOf[size_t(drill.At())]
                       : int(Row.Cells().size()));
}

void TPracticePart::Close()
{
    Runner.SavePlace(Settings ? Settings() : nullptr);
}
