#include "session/Asker.h"

#include "record/RecordReader.h"
#include "toolkit/Exceptions.h"
#include "toolkit/System.h"

#include <algorithm>

TAsker::TAsker(const TStringList &syllables, const TScheme &scheme)
    : FSyllables(syllables), FScheme(scheme),
      FSyllableSource(FPicker, [this]() -> const std::vector<int> & { return AskedLines(); }),
      FAsked(&FSyllableSource)
{
    FRunner.OnNotice = [this](const AnsiString &message) { Tell(message); };
}

void TAsker::Tell(const AnsiString &message)
{
    if (OnNotice)
        OnNotice(message);
}

void TAsker::Choose(TPickMode mode)
{
    FChosen = mode;
    const TPickModeInfo &info = PickModeInfo(mode);
    FPicker.Mode = info.DrawsAs;
    FCourseFocus.Course = info.Course;
}

void TAsker::SchemeChanged()
{
    FPicker.Restart();
    FCourseFocus.SchemeChanged();
    FWeakRead = false; // the new scheme's record
    FRunner.SchemeChanged();
}

const TFrequencyTable &TAsker::Frequency()
{
    if (!FFrequencyRead) {
        FFrequencyRead = true;
        AnsiString message;
        if (!FFrequency.LoadFromFile(FrequencyFile, message))
            Tell(message);
    }
    return FFrequency;
}

void TAsker::ReadWeakTable()
{
    FWeakRead = true;
    if (BeforeRecordRead)
        BeforeRecordRead();
    TSchemeRecord record;
    AnsiString error;
    // A record that cannot be read is told once by the store that writes it; until then the
    // pick knows nothing, as for a new learner.
    ReadRecord(RecordFile, FScheme.Name, record, error);
    UseRecord(record);
}

void TAsker::UseRecord(const TSchemeRecord &record)
{
    FWeakRead = true;
    FWeak.Reset(record, FSyllables, FScheme.Syllables);
    FPicker.Weak = [this](int line) { return FWeak.Info(line); };
    // Draw numbers only grow, so that nothing shown this session looks shown in the future.
    FPicker.Draw = std::max(FPicker.Draw, FWeak.Draws());
}

void TAsker::Answered(const TAttempt &answer)
{
    if (FWeakRead)
        FWeak.Add(answer);
}

void TAsker::Prepare()
{
    if (FPicker.Mode != TPickMode::Random && FPicker.Frequency.empty() && !Frequency().Empty())
        FPicker.SetFrequency(FFrequency, FSyllables);
    if (FPicker.Mode == TPickMode::WeakFirst && !FWeakRead)
        ReadWeakTable();
}

const std::vector<int> &TAsker::AskedLines()
{
    const std::vector<int> &answerable = FScheme.Answerable;
    if (!FCourseFocus.Active() && FCourseFocus.NeedsReset())
        return answerable; // nothing narrows them: as without a course or a focus
    if (FCourseFocus.NeedsReset()) {
        std::vector<AnsiString> codes, syllables;
        std::vector<double> frequency;
        // The course orders the keys by how much the syllables using them are used.
        const bool weighed = FCourseFocus.Course && !Frequency().Empty();
        for (int line : answerable) {
            codes.push_back(FScheme.Code(FSyllables[line]));
            syllables.push_back(FSyllables[line]);
            if (weighed)
                frequency.push_back(FFrequency.WeightOf(FSyllables[line]));
        }
        FCourseFocus.Reset(answerable, codes, frequency, syllables);
    }
    if (FCourseFocus.Course && !FWeakRead)
        ReadWeakTable();
    // The course never falls below the highest stage the record keeps.
    FCourseFocus.Update([this](int line) { return CourseKnowledgeOf(FWeak, line); },
                        FWeak.CourseStage());
    if (FCourseFocus.TakeSetAsideNote())
        Tell(FocusSetAsideMessage(FCourseFocus.Focus));
    return FCourseFocus.Active() ? FCourseFocus.Lines() : answerable;
}

AnsiString TAsker::StatusText() const
{
    return FCourseFocus.Active() ? FCourseFocus.StatusText(FScheme.Tables()) : AnsiString();
}

TAsked TAsker::Next(const TRowMeasure &measure)
{
    Randomize();
    // An empty list fails as its only possible pick, line 0, would.
    if (FSyllables.Count() == 0)
        throw EListError(0);
    // A syllable without a two-key code could never be answered and would stop the drill.
    if (FScheme.Answerable.empty())
        throw Exception(Ansi("双拼方案“") + FScheme.Name +
                        Ansi("”不能为音节表 py.txt 中的任何音节给出两个键的编码，无法开始练习。"));
    Prepare();
    // A word is asked under the course or a focus when each of its syllables would be; a text is
    // typed as it stands.
    FRunner.Words.Picker.Weak = FPicker.Weak;
    FRunner.Words.Picker.Allowed = nullptr;
    if (FRunner.Kind() == TPracticeKind::Words) {
        AskedLines();
        if (FCourseFocus.Active())
            FRunner.Words.Picker.Allowed = [this](int line) { return FCourseFocus.Allows(line); };
    }
    const TPracticeContext context = Context(measure);
    TAsked asked;
    asked.Kind = FRunner.Kind();
    if (TPromptSource *source = FRunner.Source()) {
        asked.Item = source->Next(context);
        FAsked = source;
        if (!asked.Item.Prompt.empty())
            return asked;
    }
    // No word or text to be had: a syllable is.
    asked.Kind = TPracticeKind::Syllables;
    asked.Item = FSyllableSource.Next(context);
    FAsked = &FSyllableSource;
    return asked;
}

TPracticeContext TAsker::Context(const TRowMeasure &measure)
{
    TPracticeContext context;
    context.Syllables = &FSyllables;
    context.Answerable = &FScheme.Answerable;
    const bool semicolonKey = FScheme.SemicolonKey();
    context.CodeOf = [this, semicolonKey](const AnsiString &syllable) {
        const AnsiString code = FScheme.Code(syllable);
        return IsTwoKeyCode(code, semicolonKey) ? code : AnsiString();
    };
    context.Width = measure.Width;
    context.Room = measure.Room;
    context.Mode = FPicker.Mode;
    context.Draw = std::max(FPicker.Draw, FWeak.Draws());
    return context;
}

void TAsker::Weights(std::vector<double> &weights)
{
    weights.assign(size_t(FSyllables.Count()), 0.0);
    if (FScheme.Answerable.empty())
        return;
    Prepare();
    const std::vector<int> &lines = AskedLines();
    std::vector<double> lineWeights;
    FPicker.Weights(lines, lineWeights);
    const double largest =
        lineWeights.empty() ? 0 : *std::max_element(lineWeights.begin(), lineWeights.end());
    for (size_t i = 0; i < lines.size(); ++i)
        weights[size_t(lines[i])] = largest > 0 ? lineWeights[i] / largest : 0;
}
