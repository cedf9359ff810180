// The trainer window's part of the course and the focus: which lines the picker is given, the
// keys marked on the picture, the status line's part and the focus dialog.
#include "main.h"

#include "focus/FocusDialog.h"
#include "toolkit/Dialogs.h"

TPickMode TfrmMain::ChosenPickMode() const
{
    return FCourseFocus.Course ? TPickMode::Course : FPicker.Mode;
}

// The course draws weak first among the lines it unlocked.
TPickMode TfrmMain::PracticeMode(TPickMode chosen)
{
    FCourseFocus.Course = chosen == TPickMode::Course;
    return FCourseFocus.Course ? TPickMode::WeakFirst : chosen;
}

const std::vector<int> &TfrmMain::AskedLines()
{
    if (!FCourseFocus.Active() && FCourseFocus.NeedsReset())
        return *FAnswerable; // nothing narrows them: as without a course or a focus
    if (FCourseFocus.NeedsReset()) {
        std::vector<AnsiString> codes, syllables;
        std::vector<double> frequency;
        // The course orders the keys by how much the syllables using them are used.
        const bool weighed = FCourseFocus.Course && !FrequencyTable().Empty();
        for (int line : *FAnswerable) {
            codes.push_back(CodeOf((*FSyllables)[line]));
            syllables.push_back((*FSyllables)[line]);
            if (weighed)
                frequency.push_back(FFrequency.WeightOf((*FSyllables)[line]));
        }
        FCourseFocus.Reset(*FAnswerable, codes, frequency, syllables);
    }
    if (FCourseFocus.Course && !FWeakRead)
        ReadWeakTable();
    const bool changed = FCourseFocus.Update(
        [this](int line) { return CourseKnowledgeOf(FWeak, line); }, FWeak.CourseStage());
    FRecorder.SetCourseStage(FCourseFocus.CourseStage());
    if (changed && FCourseFocus.Active())
        PlaceStatus();
    if (KB)
        KB->SetMarks(FCourseFocus.DimmedKeys(), FCourseFocus.OutlinedKeys());
    if (FCourseFocus.TakeSetAsideNote())
        MessageBox(FocusSetAsideMessage(FCourseFocus.Focus), "", MB_OK | MB_ICONINFORMATION);
    return FCourseFocus.Active() ? FCourseFocus.Lines() : *FAnswerable;
}

// The course or the focus was chosen anew: the picture and the status line follow at once, and a
// syllable no longer asked gives way to one that is.
void TfrmMain::PracticeChanged()
{
    if (!Drilling() || !FAnswerable)
        return;
    AskedLines();
    if (FCourseFocus.Active() || lbl4.Visible())
        PlaceStatus();
    const AnsiString shown = FDrill.Prompt().empty() ? AnsiString() : FDrill.Prompt()[0].Syllable;
    const int line = FSyllables->IndexOf(shown);
    if (line >= 0 && !FCourseFocus.Allows(line))
        NextSyllable();
}

AnsiString TfrmMain::PracticeStatus() const
{
    return FCourseFocus.Active() ? FCourseFocus.StatusText(Tables()) : AnsiString();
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
    request.Focus = FCourseFocus.Focus;
    const std::optional<TFocus> chosen = ChooseFocus(request);
    if (!chosen || *chosen == FCourseFocus.Focus)
        return;
    FCourseFocus.Focus = *chosen;
    if (SettingsFile)
        SaveFocus(*SettingsFile, *chosen);
    PracticeChanged();
}
