// The trainer window's part of the course and the focus: which lines the picker is given, the
// keys marked on the picture, the status line's part and the focus dialog.
#include "main.h"

#include "focus/FocusDialog.h"
#include "toolkit/Dialogs.h"

TPickMode TfrmMain::ChosenPickMode() const
{
    return FPractice.Course ? TPickMode::Course : FPicker.Mode;
}

// The course draws weak first among the lines it unlocked.
TPickMode TfrmMain::PracticeMode(TPickMode chosen)
{
    FPractice.Course = chosen == TPickMode::Course;
    return FPractice.Course ? TPickMode::WeakFirst : chosen;
}

const std::vector<int> &TfrmMain::AskedLines()
{
    if (!FPractice.Active() && FPractice.NeedsReset())
        return *FAnswerable; // nothing narrows them: as without a course or a focus
    if (FPractice.NeedsReset()) {
        std::vector<AnsiString> codes;
        std::vector<double> frequency;
        // The course orders the keys by how much the syllables using them are used.
        const bool weighed = FPractice.Course && !FrequencyTable().Empty();
        for (int line : *FAnswerable) {
            codes.push_back(CodeOf((*FSyllables)[line]));
            if (weighed)
                frequency.push_back(FFrequency.WeightOf((*FSyllables)[line]));
        }
        FPractice.Reset(*FAnswerable, codes, frequency);
    }
    if (FPractice.Course && !FWeakRead)
        ReadWeakTable();
    const bool changed = FPractice.Update([this](int line) { return CourseKnowledgeOf(FWeak, line); });
    if (changed && FPractice.Active())
        PlaceStatus();
    if (KB)
        KB->SetMarks(FPractice.DimmedKeys(), FPractice.OutlinedKeys());
    if (FPractice.TakeSetAsideNote())
        MessageBox(FocusSetAsideMessage(FPractice.Focus), "", MB_OK | MB_ICONINFORMATION);
    return FPractice.Active() ? FPractice.Lines() : *FAnswerable;
}

// The course or the focus was chosen anew: the picture and the status line follow at once, and a
// syllable no longer asked gives way to one that is.
void TfrmMain::PracticeChanged()
{
    if (!Drilling() || !FAnswerable)
        return;
    AskedLines();
    if (FPractice.Active() || lbl4.Visible())
        PlaceStatus();
    const AnsiString shown = FDrill.Prompt().empty() ? AnsiString() : FDrill.Prompt()[0].Syllable;
    const int line = FSyllables->IndexOf(shown);
    if (line >= 0 && !FPractice.Allows(line))
        NextSyllable();
}

AnsiString TfrmMain::PracticeStatus() const
{
    return FPractice.Active() ? FPractice.StatusText(Tables()) : AnsiString();
}

void TfrmMain::F1Click()
{
    TFocusRequest request;
    request.Owner = this;
    const TSchemeTables tables = Tables();
    request.Tables = &tables;
    if (FAnswerable)
        for (int line : *FAnswerable)
            request.Syllables.emplace_back((*FSyllables)[line], CodeOf((*FSyllables)[line]));
    request.Focus = FPractice.Focus;
    const std::optional<TFocus> chosen = ChooseFocus(request);
    if (!chosen || *chosen == FPractice.Focus)
        return;
    FPractice.Focus = *chosen;
    if (SettingsFile)
        SaveFocus(*SettingsFile, *chosen);
    PracticeChanged();
}
