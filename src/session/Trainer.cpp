#include "session/Trainer.h"

#include "record/RecordStore.h"

#include <algorithm>
#include <utility>

TTrainer::TTrainer() : FAsker(FSyllables, FScheme)
{
    FDrill.Explain = [this](const TPromptSyllable &shown) {
        return CodeExplained(FScheme.Tables(), shown.Syllable);
    };
    // A key's label is its mnemonic character, which beside the syllable's own reads as the
    // character asked: with characters shown, a wrong second key names the final and its key.
    FDrill.ExplainSecond = [this](const TPromptSyllable &shown) {
        return FCharacters ? SecondKeyExplained(FScheme.Tables(), shown.Syllable) : AnsiString();
    };
    FRecorder.OnNotice = [this](const AnsiString &message) { Tell(message); };
    FRecorder.OnAnswer = [this](const TAttempt &answer) { FAsker.Answered(answer); };
    FAsker.OnNotice = [this](const AnsiString &message) { Tell(message); };
    // The answers of this session on their way to the disk are part of the record read.
    FAsker.BeforeRecordRead = [this] {
        if (TRecordStore *store = FRecorder.OpenStore())
            store->Wait();
    };
}

void TTrainer::Tell(const AnsiString &message)
{
    if (OnNotice)
        OnNotice(message);
}

void TTrainer::Keep(const char *key, const AnsiString &value, const AnsiString &missing)
{
    if (Settings)
        Settings->Keep(key, value, missing);
}

void TTrainer::Begin()
{
    FView.BoxChanged = false;
    FView.Beeps = 0;
    FView.Timer = TTimerStep::Keep;
    FView.Use = {};
}

const TView &TTrainer::Load(const TTrainerChoices &choices)
{
    Begin();
    FAsker.RecordFile = RecordFile;
    FAsker.FrequencyFile = FrequencyFile;
    FSchemeChoice = choices.Scheme;
    FDrill.SetHintMode(choices.HintMode);
    FAsker.Choose(choices.Pick);
    FAsker.SetFocus(choices.Focus);
    FCharacters = choices.Characters;
    FCharactersOnly = choices.CharactersOnly;
    if (Settings)
        FMenuHint.Read(*Settings);
    FAsker.Practice().Load(Settings);
    UpdateStatus();
    LoadSyllableList(FSyllables);
    FScheme = LoadUsableScheme(choices.Scheme, FSyllables);
    ++FView.SchemeId;
    if (!FScheme.Message.empty())
        Tell(FScheme.Message);
    FDrill.SetKeys(FScheme.Labels, FScheme.SemicolonKey());
    return FView;
}

const TView &TTrainer::Start()
{
    Begin();
    FStarted = true;
    Take(AskNext());
    UpdateStatus();
    return FView;
}

void TTrainer::OpenRecord()
{
    if (Drilling())
        FRecorder.Open(RecordFile);
}

void TTrainer::Close()
{
    FRecorder.Close();
    FAsker.Practice().Text.SavePlace();
    FStarted = false;
    // A failed write is raised, and the window closes all the same: only the name is lost.
    Keep(settings::kScheme, FSchemeChoice);
    Settings = nullptr;
    FAsker.Practice().SetSettings(nullptr);
}

const TView &TTrainer::Type(const AnsiString &box)
{
    Begin();
    if (Drilling())
        Take(FDrill.Type(box));
    return FView;
}

const TView &TTrainer::Key(const TKeyPress &key)
{
    Begin();
    if (!Drilling())
        return FView;
    TDrillAnswer answer = FDrill.Key(key);
    FView.Use = answer.Use;
    Take(std::move(answer));
    return FView;
}

const TView &TTrainer::Tick()
{
    Begin();
    if (Drilling())
        Take(FDrill.Tick());
    return FView;
}

const TView &TTrainer::SetHintMode(int mode)
{
    Begin();
    Keep(settings::kHintMode, Ansi(kHintModeNames[mode]));
    TDrillAnswer answer = FDrill.SetHintMode(mode);
    if (Drilling())
        Take(std::move(answer));
    return FView;
}

void TTrainer::Take(TDrillAnswer answer)
{
    bool asked = false;
    for (;;) {
        bool syllableTyped = false;
        for (const TRecordStep &step : answer.Record) {
            if (step.Kind == TRecordStep::Shown) {
                const TPromptSyllable &shown = FDrill.Prompt()[size_t(step.Syllable)];
                FRecorder.Shown(FScheme.Name, shown.Syllable, shown.Code, FDrill.HintMode());
            } else if (step.Kind == TRecordStep::Right) {
                FRecorder.Right(step.Key, step.Lit);
                syllableTyped = syllableTyped || step.Key == 1;
            } else {
                FRecorder.Wrong(step.Key, step.Pressed);
            }
        }
        FView.Beeps += answer.Beeps;
        if (answer.Beeps > 0 || answer.Asked)
            FAsker.Missed();
        FView.BoxChanged = FView.BoxChanged || answer.BoxChanged;
        if (answer.Timer != TTimerStep::Keep)
            FView.Timer = answer.Timer;
        TakeState(answer);
        Follow();
        if (!answer.Finished) {
            // Within a word or a text the figures follow each syllable, not only the prompt.
            if (syllableTyped && FView.Kind != TPracticeKind::Syllables)
                UpdateStatus();
            break;
        }
        FAsker.Done();
        answer = AskNext();
        asked = true;
    }
    if (asked)
        UpdateStatus();
}

void TTrainer::TakeState(const TDrillAnswer &answer)
{
    FView.Box = answer.Box;
    FView.Caret = answer.Caret;
    FView.Hint = answer.Hint;
    FView.HintShown = answer.HintShown;
    FView.CapsLock = answer.CapsLock;
    FView.LitKey = answer.LitKey;
    FView.LitLabel = answer.LitLabel;
    FView.AlsoLit = answer.AlsoLit;
}

TDrillAnswer TTrainer::AskNext()
{
    return Ask(FAsker.Next(Row));
}

TDrillAnswer TTrainer::Ask(TAsked asked, int at)
{
    FView.Kind = asked.Kind;
    ++FView.PromptId;
    FRecorder.SetPractice(int(asked.Kind));
    FView.Cells = std::move(asked.Item.Cells);
    FCellOf = std::move(asked.Item.CellOf);
    FView.Note = std::move(asked.Item.Note);
    FRecorder.SetCourseStage(FAsker.CourseFocus().CourseStage());
    TDrillAnswer answer = FDrill.Start(std::move(asked.Item.Prompt), at);
    if (asked.Kind == TPracticeKind::Syllables)
        ShowSyllable();
    // A text is typed as it stands, but the course's stage and keys show all the same.
    if (asked.Kind == TPracticeKind::Text && FAsker.Narrowed() &&
        FAsker.CourseFocus().NeedsReset())
        FAsker.AskedLines();
    UpdateMarks();
    return answer;
}

// The syllable, and with the characters chosen, its most common character beside it or alone; a
// syllable with no character in the table shows the pinyin alone.
void TTrainer::ShowSyllable()
{
    FView.Syllable = FDrill.Prompt().empty() ? AnsiString() : FDrill.Prompt().front().Syllable;
    FView.Character = FCharacters ? FAsker.Frequency().FirstCharacter(FView.Syllable) : AnsiString();
    FView.CharacterOnly = FCharactersOnly;
}

void TTrainer::Follow()
{
    // In a text the place kept is the syllable to type next.
    FAsker.Typed(FDrill.Active() ? FDrill.At() : int(FDrill.Prompt().size()));
    FView.CurrentCell = FDrill.Active() && size_t(FDrill.At()) < FCellOf.size()
                            ? FCellOf[size_t(FDrill.At())]
                            : int(FView.Cells.size());
}

void TTrainer::UpdateStatus()
{
    FView.Status =
        JoinStatus(JoinStatus(FRecorder.StatusText(), FAsker.StatusText()), FMenuHint.Text());
}

void TTrainer::UpdateMarks()
{
    FView.Dimmed = FAsker.Dimmed();
    FView.Outlined = FAsker.Outlined();
}

const TView &TTrainer::UseScheme(TScheme scheme)
{
    Begin();
    // Moved into the scheme in use, whose lists the keyboard view keeps.
    const AnsiString message = scheme.Message;
    FScheme = std::move(scheme);
    FSchemeChoice = FScheme.Name;
    ++FView.SchemeId;
    FAsker.SchemeChanged();
    const bool semicolonKey = FScheme.SemicolonKey();
    FDrill.SetKeys(FScheme.Labels, semicolonKey);
    FRecorder.Open(RecordFile);
    const bool started = FStarted;
    FStarted = true;
    // The prompt on the screen goes on in the new codes: a word or a line keeps what was typed of it.
    TPrompt prompt = started ? RecodedPrompt(FDrill, FScheme.Tables(), semicolonKey) : TPrompt();
    if (prompt.empty()) {
        Take(AskNext());
    } else if (FView.Kind == TPracticeKind::Syllables) {
        TAsked asked;
        asked.Item.Prompt = std::move(prompt);
        Take(Ask(std::move(asked)));
    } else {
        Take(FDrill.Start(std::move(prompt), FDrill.At()));
    }
    // The course's keys are those of the new scheme, whatever is practised: derived here unless
    // asking the prompt did.
    if (FAsker.Narrowed() && FAsker.CourseFocus().NeedsReset())
        FAsker.AskedLines();
    UpdateMarks();
    UpdateStatus();
    if (!message.empty())
        Tell(message);
    // Kept at once as well as at close, so a program that is killed keeps the choice.
    Keep(settings::kScheme, FSchemeChoice);
    return FView;
}

const TView &TTrainer::ChoosePick(TPickMode mode)
{
    Begin();
    if (mode != FAsker.Chosen()) {
        Keep(settings::kPickMode, PickModeName(mode));
        FAsker.Choose(mode);
        Narrowed();
    }
    return FView;
}

const TView &TTrainer::ChooseFocus(const TFocus &focus)
{
    Begin();
    if (focus == FAsker.Focus())
        return FView;
    if (Settings)
        SaveFocus(*Settings, focus);
    FAsker.SetFocus(focus);
    Narrowed();
    return FView;
}

void TTrainer::Narrowed()
{
    if (!Drilling())
        return;
    FAsker.AskedLines();
    UpdateMarks();
    UpdateStatus();
    const AnsiString shown = FDrill.Prompt().empty() ? AnsiString() : FDrill.Prompt()[0].Syllable;
    const int line = FSyllables.IndexOf(shown);
    if (line >= 0 && !FAsker.Allows(line)) {
        Take(AskNext());
        UpdateStatus();
    }
}

const TView &TTrainer::PracticeChosen()
{
    Begin();
    if (Drilling()) {
        Take(AskNext());
        UpdateStatus();
    }
    return FView;
}

const TView &TTrainer::SetCharacters(bool shown, bool only)
{
    Begin();
    Keep(settings::kCharacters, shown ? "1" : "0", "0");
    Keep(settings::kCharactersOnly, only ? "1" : "0", "0");
    FCharacters = shown;
    FCharactersOnly = only;
    if (Drilling() && FView.Kind == TPracticeKind::Syllables)
        ShowSyllable();
    return FView;
}

const TView &TTrainer::MenuOpened()
{
    Begin();
    if (FMenuHint.Opened(Settings))
        UpdateStatus();
    return FView;
}

void TTrainer::Away()
{
    FRecorder.Away();
}

void TTrainer::Deactivated()
{
    FRecorder.Away();
    // The place in a text is kept without waiting for the disk: a crash loses at most the line.
    FAsker.Practice().Text.KeepPlace();
}
