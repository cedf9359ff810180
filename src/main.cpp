#include "main.h"

#include "DataLimits.h"
#include "Names.h"
#include "Paths.h"
#include "SchemeChooser.h"
#include "progress/Progress.h"
#include "record/RecordStore.h"
#include "simString.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"
#include "toolkit/System.h"

#include <algorithm>

TfrmMain *frmMain = nullptr;
std::unique_ptr<TIniFile> SettingsFile;

namespace {

const AnsiString kSection = Ansi(settings::kSection);
const AnsiString kSchemeKey = Ansi(settings::kScheme);
const AnsiString kDefaultScheme = Ansi("鹤氏双拼");
const AnsiString kHintKey = Ansi(settings::kHintMode);
// The right edge and top of the status line: the free area right of the hint, above the keyboard.
constexpr int kStatusRight = 746;
constexpr int kStatusTop = 8;
const AnsiString kCharactersKey = Ansi(settings::kCharacters);
const AnsiString kCharactersOnlyKey = Ansi(settings::kCharactersOnly);

// The picture's width: the letter keys' as designed, or room for the ; key too.
int PictureWidth(bool semicolonKey)
{
    return semicolonKey ? 775 : 745;
}

} // namespace

TfrmMain::TfrmMain()
    : lbl1(*this), lbl2(*this), img1(*this), edt1(*this), pm1(*this), N1(*this), A1(*this),
      N2(*this), D1(*this), D2(*this), D3(*this), D4(*this), lbl3(*this), H1(*this), H2(*this),
      H3(*this), H4(*this), lbl4(*this), C1(*this), C2(*this), lblHanzi(*this)
{
    frmMain = this;
    SetCaption("Morvaunt");
    SetClientSize(754, 395);
    // The box's own font first: a box laid out again in the window's font would load that for
    // nothing.
    edt1.SetFont("Arial", 35, true);
    SetFont("Tahoma", 11);

    lbl1.SetBounds(24, 16, 50, 41);
    lbl1.SetFont("Arial", 35, true);
    lbl1.SetCaption("qiu");
    lbl2.SetBounds(140, 36, 17, 15);
    lbl2.SetFont("Arial", 12, true);
    lbl2.SetVisible(false);
    lbl2.SetCaption("qiu");
    edt1.SetBounds(24, 72, 120, 49);
    edt1.SetBorder(false);
    edt1.SetColor(Color());
    edt1.SetMaxLength(2);
    edt1.OnChange = [this] { edt1Change(); };
    edt1.OnKeyPress = [this](const TKeyPress &key) { return edt1KeyPress(key); };
    FDrill.Explain = [this](const TPromptSyllable &shown) {
        return CodeExplained(Tables(), shown.Syllable);
    };
    img1.SetBounds(8, 144, 745, 241);
    lbl3.SetBounds(152, 96, 100, 16);
    lbl3.SetVisible(false);
    lbl3.SetCaption(Ansi("大写锁定已打开"));

    N1.SetCaption(Ansi("选择双拼方案(&S)"));
    N1.OnClick = [this] { N1Click(); };
    N2.SetCaption("-");
    A1.SetCaption(Ansi("关于(&A)"));
    A1.OnClick = [this] { A1Click(); };
    D1.SetCaption(Ansi("选题方式(&D)"));
    const std::pair<TMenuItem *, TPickMode> modes[] = {
        {&D2, TPickMode::Random}, {&D3, TPickMode::WeakFirst}, {&D4, TPickMode::Frequent},
        {&D5, TPickMode::Course}};
    for (const auto &[item, mode] : modes) {
        item->SetCaption(PickModeName(mode));
        item->SetRadioItem(true);
        item->OnClick = [this, mode = mode] { PickModeClick(mode); };
        D1.Add(*item);
    }
    H1.SetCaption(Ansi("提示方式(&H)"));
    TMenuItem *const hintItems[] = {&H2, &H3, &H4};
    for (int mode = hmImmediate; mode <= hmAfterMiss; ++mode) {
        hintItems[mode]->SetCaption(Ansi(kHintModeNames[mode]));
        hintItems[mode]->SetRadioItem(true);
        hintItems[mode]->OnClick = [this, mode] { HintModeClick(mode); };
        H1.Add(*hintItems[mode]);
    }
    H2.SetChecked(true);
    lbl4.SetVisible(false);
    tmrHint.OnTimer = [this] { tmrHintTimer(); };
    lblHanzi.SetBounds(24, 16, 41, 41);
    lblHanzi.SetFont("SimSun", 35);
    lblHanzi.SetVisible(false);
    C1.SetCaption(Ansi("显示汉字(&C)"));
    C1.SetAutoCheck(true);
    C1.OnClick = [this] { CharactersClick(); };
    C2.SetCaption(Ansi("只看汉字"));
    C2.SetAutoCheck(true);
    C2.SetEnabled(false);
    C2.OnClick = [this] { CharactersClick(); };
    pm1.Add(N1);
    pm1.Add(H1);
    pm1.Add(D1);
    F1.SetCaption(Ansi("专项练习(&F)…"));
    F1.OnClick = [this] { F1Click(); };
    pm1.Add(F1);
    pm1.Add(FPractice.Menu);
    FPractice.OnChosen = [this] {
        if (Drilling())
            NextSyllable();
    };
    FPractice.Settings = [] { return SettingsFile.get(); };
    pm1.Add(C1);
    pm1.Add(C2);
    P1.SetCaption(Ansi("学习进度(&P)"));
    P1.OnClick = [this] { P1Click(); };
    pm1.Add(P1);
    pm1.Add(N2);
    pm1.Add(A1);
    SetPopupMenu(&pm1);
    pm1.OnPopup = [this] { MenuOpened(); };

    OnShow = [this] { FormShow(); };
    OnClose = [this] { FormClose(); };
    OnFirstPaint = [this] { FormFirstPaint(); };
    OnDeactivate = [this] { FormDeactivate(); };
    // Back from elsewhere: the attempt on the screen was not read from its showing.
    OnReturn = [this] { FRecorder.Away(); };
}

TfrmMain::~TfrmMain()
{
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::FormShow()
{
    SettingsFile =
        std::make_unique<TIniFile>(ProgramPaths().SettingsFile, TIniFile::TMissingFolder::Create);
    FSchemeChoice = SettingsFile->ReadString(kSection, kSchemeKey, kDefaultScheme);
    const int hintMode = HintModeNamed(SettingsFile->ReadString(kSection, kHintKey, ""));
    FDrill.SetHintMode(hintMode);
    (hintMode == hmImmediate ? H2 : hintMode == hmDelayed ? H3 : H4).SetChecked(true);
    FSchemeLines = std::make_unique<TStringList>();
    FSyllables = std::make_unique<TStringList>();
    LoadSyllableList(*FSyllables);
    FParts = std::make_unique<TStringList>();
    FPartKeys = std::make_unique<TStringList>();
    FPicker.Mode = PracticeMode(SavedPickMode(*SettingsFile));
    FCourseFocus.Focus = SavedFocus(*SettingsFile);
    (FCourseFocus.Course                      ? D5
     : FPicker.Mode == TPickMode::WeakFirst ? D3
     : FPicker.Mode == TPickMode::Frequent ? D4
                                           : D2)
        .SetChecked(true);
    C1.SetChecked(SettingsFile->ReadString(kSection, kCharactersKey, "") == "1");
    C2.SetChecked(SettingsFile->ReadString(kSection, kCharactersOnlyKey, "") == "1");
    C2.SetEnabled(C1.Checked());
    FMenuHint.Read(*SettingsFile);
    PlaceStatus();
    FPractice.Load(*SettingsFile);
    LoadScheme();
    const bool semicolonKey = UsesSemicolonKey(Tables());
    FitPicture(semicolonKey);
    SetDoubleBuffered(true);
    const TPaths paths = ProgramPaths();
    for (const char *face : {kNormalFaceFile, kLitFaceFile})
        CheckDataFileSize(paths.DataFile(face), kKeyFaceLimit);
    KB = new TKB(img1.Canvas(), Tables(), paths.DataFolder);
    FDrill.SetKeys(KeyLabels, semicolonKey);
    NextSyllable();
}

void TfrmMain::FormClose()
{
    tmrHint.Stop();
    FRecorder.Close();
    FPractice.Close();
    FSchemeLines.reset();
    FSyllables.reset();
    FParts.reset();
    FPartKeys.reset();
    // A failed write is reported and the window closes all the same: only the name is lost. A
    // name the file holds already is left as it is written there.
    if (SettingsFile->ReadString(kSection, kSchemeKey, "\n") != FSchemeChoice)
        SettingsFile->WriteString(kSection, kSchemeKey, FSchemeChoice);
    SettingsFile.reset();
}

void TfrmMain::LoadScheme()
{
    const TUsableScheme loaded =
        LoadUsableScheme(FSchemeChoice, *FSyllables, *FSchemeLines, Tables());
    FSchemeName = loaded.Name;
    SetCaption("Morvaunt - " + FSchemeName);
    if (!loaded.Message.empty())
        MessageBox(loaded.Message, "", MB_OK | MB_ICONWARNING);
}

TSchemeTables TfrmMain::Tables() const
{
    return {*FParts, *FPartKeys, *FWholeSyllables, *FWholeCodes, KeyLabels};
}

AnsiString TfrmMain::CodeOf(const AnsiString &syllable) const
{
    return SchemeCode(Tables(), syllable);
}

void TfrmMain::NextSyllable()
{
    Randomize();
    if (!FAnswerable) {
        // An empty list fails as its only possible pick, line 0, would.
        if (FSyllables->Count() == 0)
            throw EListError(0);
        FAnswerable = AnswerableLines(Tables(), *FSyllables);
    }
    // A syllable without a two-key code could never be answered and would stop the drill.
    if (FAnswerable->empty())
        throw Exception(Ansi("双拼方案“") + FSchemeName +
                        Ansi("”不能为音节表 py.txt 中的任何音节给出两个键的编码，无法开始练习。"));
    if (FPicker.Mode != TPickMode::Random && FPicker.Frequency.empty() &&
        !FrequencyTable().Empty())
        FPicker.SetFrequency(FFrequency, *FSyllables);
    if (FPicker.Mode == TPickMode::WeakFirst && !FWeakRead)
        ReadWeakTable();
    if (AskPractice())
        return;
    const std::vector<int> &asked = AskedLines();
    const AnsiString syllable = (*FSyllables)[asked[size_t(FPicker.Pick(asked))]];
    Ask({{syllable, CodeOf(syllable)}});
}

void TfrmMain::Ask(TPrompt prompt)
{
    FPractice.Hide();
    FRecorder.SetPractice(int(TPracticeKind::Syllables));
    ShowSyllable(prompt.empty() ? AnsiString() : prompt.front().Syllable);
    ShowAnswer(FDrill.Start(std::move(prompt)));
}

bool TfrmMain::AskPractice()
{
    if (FPractice.Kind() == TPracticeKind::Syllables)
        return false;
    TPracticeContext context;
    context.Syllables = FSyllables.get();
    context.Answerable = &*FAnswerable;
    const bool semicolonKey = UsesSemicolonKey(Tables());
    context.CodeOf = [this, semicolonKey](const AnsiString &syllable) {
        const AnsiString code = CodeOf(syllable);
        return IsTwoKeyCode(code, semicolonKey) ? code : AnsiString();
    };
    FPractice.Runner.Words.Weak = FPicker.Weak;
    // A word is asked under the course or a focus when each of its syllables would be; a text is
    // typed as it stands.
    FPractice.Runner.Words.Allowed = nullptr;
    if (FPractice.Kind() == TPracticeKind::Words) {
        AskedLines();
        if (FCourseFocus.Active())
            FPractice.Runner.Words.Allowed = [this](int line) { return FCourseFocus.Allows(line); };
    }
    TPrompt prompt = FPractice.Next(FPicker.Mode, std::max(FPicker.Draw, FWeak.Draws()), context);
    if (prompt.empty())
        return false;
    // The row takes the place of the syllable and its character; the hint goes under the row.
    lbl1.SetVisible(false);
    lblHanzi.SetVisible(false);
    if (!FHintBelowRow)
        lbl2.SetBounds(152, 76, lbl2.Width(), lbl2.Height());
    FHintBelowRow = true;
    FRecorder.SetPractice(int(FPractice.Kind()));
    ShowAnswer(FDrill.Start(std::move(prompt)));
    return true;
}

void TfrmMain::ReadWeakTable()
{
    FWeakRead = true;
    // The answers of this session on their way to the disk are part of it.
    if (TRecordStore *store = FRecorder.OpenStore())
        store->Wait();
    TSchemeRecord record;
    AnsiString error;
    // A record that cannot be read is told once by the store that writes it; until then the
    // pick knows nothing, as for a new learner.
    ReadRecord(ProgramPaths().RecordFile, FSchemeName, record, error);
    FWeak.Reset(record, *FSyllables, *FWholeSyllables);
    FPicker.Weak = [this](int line) { return FWeak.Info(line); };
    // Draw numbers only grow, so that nothing shown this session looks shown in the future.
    FPicker.Draw = std::max(FPicker.Draw, FWeak.Draws());
    FRecorder.OnAnswer = [this](const TAttempt &answer) { FWeak.Add(answer); };
}

void TfrmMain::PickModeClick(TPickMode mode)
{
    if (mode == ChosenPickMode())
        return;
    FPicker.Mode = PracticeMode(mode);
    SavePickMode(*SettingsFile, mode);
    PracticeChanged();
}

void TfrmMain::CharactersClick()
{
    C2.SetEnabled(C1.Checked());
    // Each choice is written when it differs from the file, so one never touched is never written.
    for (const auto &[key, item] :
         {std::pair(kCharactersKey, &C1), std::pair(kCharactersOnlyKey, &C2)})
        if (item->Checked() != (SettingsFile->ReadString(kSection, key, "") == "1"))
            SettingsFile->WriteString(kSection, key, item->Checked() ? "1" : "0");
    if (Drilling() && FPractice.Kind() == TPracticeKind::Syllables)
        ShowSyllable(lbl1.Caption());
}

// The syllable, and with the characters chosen, its most common character beside it or alone; a
// syllable with no character in the table shows the pinyin alone.
void TfrmMain::ShowSyllable(const AnsiString &syllable)
{
    if (FHintBelowRow)
        lbl2.SetBounds(lbl2.Left(), 36, lbl2.Width(), lbl2.Height());
    FHintBelowRow = false;
    lbl1.SetCaption(syllable);
    const AnsiString character =
        C1.Checked() ? FrequencyTable().FirstCharacter(syllable) : AnsiString();
    lblHanzi.SetCaption(character);
    lblHanzi.SetVisible(!character.empty());
    lbl1.SetVisible(character.empty() || !C2.Checked());
    ArrangeSyllableRow();
}

// The row of the syllable: the character right of the syllable, or in its place when alone, and
// the hint where the design puts it, or right of both when they are wider than the design leaves
// room for (shuang, zhuang).
void TfrmMain::ArrangeSyllableRow()
{
    const int left = 24, hintLeft = 140, gap = 6;
    int right = left;
    if (lbl1.Visible())
        right = lbl1.Left() + lbl1.Width() + gap;
    if (lblHanzi.Visible()) {
        lblHanzi.SetLeft(lbl1.Visible() ? right + gap : left);
        right = lblHanzi.Left() + lblHanzi.Width() + gap;
    }
    lbl2.SetLeft(std::max(hintLeft, right));
}

const TFrequencyTable &TfrmMain::FrequencyTable()
{
    if (!FFrequencyRead) {
        FFrequencyRead = true;
        AnsiString message;
        if (!FFrequency.LoadFromFile(ProgramPaths().DataFile(kFrequencyFile), message))
            MessageBox(message, "", MB_OK | MB_ICONINFORMATION);
    }
    return FFrequency;
}

// Whether a syllable is being drilled: start-up got that far and the window is not closed.
bool TfrmMain::Drilling() const
{
    return KB && FSyllables && FDrill.Active();
}

void TfrmMain::edt1Change()
{
    if (!FShowing && Drilling())
        ShowAnswer(FDrill.Type(edt1.Text()));
}

TKeyUse TfrmMain::edt1KeyPress(const TKeyPress &key)
{
    if (!Drilling())
        return {};
    const TDrillAnswer answer = FDrill.Key(key);
    // A key the box takes is shown with the change it makes; only the answer (Tab) shows here.
    if (!answer.Keys.empty() || !answer.Record.empty() || answer.BoxChanged)
        ShowAnswer(answer);
    return answer.Use;
}

void TfrmMain::ShowAnswer(const TDrillAnswer &answer)
{
    // A keystroke lights and unlights keys back and forth; each key is drawn once, as it ends.
    const TKB::TBatch keys(*KB);
    for (const TKeyStep &step : answer.Keys) {
        if (step.Slot < 0)
            KB->Unhighlight();
        else
            KB->DrawKey(step.Slot, step.Lit ? 1 : 0, step.Label);
    }
    for (const TRecordStep &step : answer.Record) {
        if (step.Kind == TRecordStep::Shown) {
            const TPromptSyllable &shown = FDrill.Prompt()[size_t(step.Syllable)];
            FRecorder.Shown(FSchemeName, shown.Syllable, shown.Code, FDrill.HintMode());
        } else if (step.Kind == TRecordStep::Right) {
            FRecorder.Right(step.Key, step.Lit);
        } else {
            FRecorder.Wrong(step.Key, step.Pressed);
        }
    }
    FPractice.Follow(FDrill);
    // Within a word or a text the figures follow each syllable, not only the end of the prompt.
    if (!answer.Finished && FPractice.Kind() != TPracticeKind::Syllables &&
        std::any_of(answer.Record.begin(), answer.Record.end(), [](const TRecordStep &step) {
            return step.Kind == TRecordStep::Right && step.Key == 1;
        }))
        PlaceStatus();
    for (int i = 0; i < answer.Beeps; ++i) {
        Beep();
        FPicker.Missed();
    }
    if (answer.Asked)
        FPicker.Missed();
    if (answer.BoxChanged) {
        FShowing = true;
        if (answer.Box.empty())
            edt1.Clear();
        else
            edt1.SetText(answer.Box);
        FShowing = false;
        edt1.SetSelStart(answer.Caret);
        edt1.SetSelLength(0);
    }
    if (answer.HintShown)
        lbl2.SetCaption(answer.Hint);
    lbl2.SetVisible(answer.HintShown);
    lbl3.SetVisible(answer.CapsLock);
    if (answer.Timer == TTimerStep::Start)
        tmrHint.Start(TDrill::HintDelayMs);
    else if (answer.Timer == TTimerStep::Stop)
        tmrHint.Stop();
    if (answer.Finished) {
        FPractice.Done();
        NextSyllable();
        PlaceStatus();
    }
}

void TfrmMain::tmrHintTimer()
{
    if (Drilling())
        ShowAnswer(FDrill.Tick());
}

void TfrmMain::HintModeClick(int mode)
{
    const TDrillAnswer answer = FDrill.SetHintMode(mode);
    if (Drilling())
        ShowAnswer(answer);
    if (SettingsFile)
        SettingsFile->WriteString(kSection, kHintKey, Ansi(kHintModeNames[mode]));
}

void TfrmMain::FormFirstPaint()
{
    if (Drilling())
        FRecorder.Open(ProgramPaths().RecordFile);
}

void TfrmMain::FormDeactivate()
{
    FRecorder.Away();
    FPractice.Away();
}

void TfrmMain::PlaceStatus()
{
    const AnsiString text =
        JoinStatus(JoinStatus(FRecorder.StatusText(), PracticeStatus()), FMenuHint.Text());
    lbl4.SetCaption(text);
    lbl4.SetBounds(kStatusRight - lbl4.Width(), kStatusTop, lbl4.Width(), lbl4.Height());
    lbl4.SetVisible(!text.empty());
}

void TfrmMain::MenuOpened()
{
    if (FMenuHint.Opened(SettingsFile.get()))
        PlaceStatus();
}

void TfrmMain::N1Click()
{
    TOpenDialog dialog(*this);
    dialog.Filter = "*.txt|*.txt";
    dialog.InitialDir = ChooserFolder(ProgramPaths());
    if (!dialog.Execute())
        return;
    // Read before it is copied into the scheme folder: a file that cannot serve replaces nothing.
    TLoadedScheme scheme;
    LoadSchemeToDrill(dialog.FileName, ChosenSchemeName(dialog.FileName), *FSyllables, scheme);
    const std::optional<AnsiString> name = AdoptScheme(dialog.FileName, ProgramPaths());
    if (!name)
        return;
    UseScheme(*name, scheme);
    FSchemeChoice = *name;
    if (!scheme.Message.empty())
        MessageBox(scheme.Message, "", MB_OK | MB_ICONWARNING);
    // Kept at once as well as at close, so a program that is killed keeps the choice.
    if (SettingsFile)
        SettingsFile->WriteString(kSection, kSchemeKey, FSchemeChoice);
}

void TfrmMain::UseScheme(const AnsiString &name, TLoadedScheme &scheme)
{
    scheme.MoveInto(*FSchemeLines, Tables());
    FSchemeName = name;
    SetCaption("Morvaunt - " + FSchemeName);
    FAnswerable = std::move(scheme.Answerable);
    FPicker.Restart();
    FCourseFocus.SchemeChanged();
    FWeakRead = false; // the weak-first pick reads the new scheme's record
    FPractice.Runner.SchemeChanged();
    const bool semicolonKey = UsesSemicolonKey(Tables());
    FitPicture(semicolonKey);
    if (!KB) // start-up stopped before the picture
        KB = new TKB(img1.Canvas(), Tables(), ProgramPaths().DataFolder);
    KB->LayoutKeys();
    KB->DrawAll();
    FDrill.SetKeys(KeyLabels, semicolonKey);
    FRecorder.Open(ProgramPaths().RecordFile);
    // A word or part of a text is asked again whole, in the new codes.
    TPrompt prompt = FPractice.Kind() == TPracticeKind::Syllables
                         ? RecodedPrompt(FDrill, Tables(), semicolonKey)
                         : TPrompt();
    if (prompt.empty())
        NextSyllable();
    else
        Ask(std::move(prompt));
}

// The ; key stands right of L, beyond the letter keys' width: only a scheme that puts something on
// it widens the picture and the window. The picture is cleared to the window's colour.
void TfrmMain::FitPicture(bool semicolonKey)
{
    SetClientSize(754 + PictureWidth(semicolonKey) - PictureWidth(false), 395);
    img1.SetBounds(8, 144, PictureWidth(semicolonKey), 241);
    img1.FitSurface();
    TCanvas &canvas = img1.Canvas();
    canvas.Brush = {Color(), bsSolid};
    canvas.FillRect({0, 0, PictureWidth(semicolonKey), 241});
    canvas.Brush.Style = bsClear;
}

void TfrmMain::P1Click()
{
    TProgressRequest request;
    request.Owner = this;
    request.Scheme = FSchemeName;
    request.RecordFile = ProgramPaths().RecordFile;
    if (FSyllables)
        for (int i = 0; i < FSyllables->Count(); ++i)
            request.Syllables.emplace_back((*FSyllables)[i], CodeOf((*FSyllables)[i]));
    request.WholeSyllables = FWholeSyllables.get();
    request.Keys = KB;
    request.Recorder = &FRecorder;
    request.Cleared = [this] { RecordCleared(); };
    ShowProgress(request);
}

void TfrmMain::A1Click()
{
    MessageBox(kVersion + AnsiString("\r\n") + Ansi("看音节，按出它的两个键：练熟双拼方案的键位。"),
               "", MB_OK | MB_ICONINFORMATION);
}
