/*
 * Connects the window's controls to the trainer and displays the views it returns. The constructor
 * lays out the controls and sets the handlers; FormShow then restores the saved choices, loads the
 * trainer and starts the drill, and the record is opened at the first paint. From then on an event
 * goes to Trainer and the resulting TView to Render, which updates the picture, prompt, answer
 * box, hint, timer and status. Two flags change how calls are taken: FShowing marks text set by
 * Render, and FClosing sends notices to a message box.
 */
#include "app/main.h"

#include "app/About.h"
#include "app/SchemeChooser.h"
#include "focus/FocusDialog.h"
#include "progress/Progress.h"
#include "toolkit/Dialogs.h"
#include "toolkit/System.h"

#include <algorithm>
#include <iterator>

namespace {

// The right edge and top of the status line: the free area right of the hint, above the keyboard.
constexpr int kStatusRight = 746;
constexpr int kStatusTop = 8;

// The picture's width: the letter keys' as designed, or room for the ; key too.
int PictureWidth(bool semicolonKey)
{
    return semicolonKey ? 775 : 745;
}

} // namespace

// FPractice is built from Trainer and three of the labels, so the class must go on declaring those
// before it: members are constructed in declaration order, whatever the order of this list.
TfrmMain::TfrmMain()
    : lbl1(*this), lbl2(*this), img1(*this), edt1(*this), pm1(*this), N1(*this), A1(*this),
      N2(*this), mnuHint(*this), mnuAtOnce(*this), mnuDelayed(*this), mnuAfterMiss(*this),
      mnuPick(*this), mnuRandom(*this), mnuWeakFirst(*this), mnuFrequent(*this),
      mnuCourse(*this), mnuFocus(*this), mnuCharacters(*this), mnuCharactersOnly(*this),
      mnuProgress(*this), lblCapsLock(*this), lblStatus(*this), lblCharacter(*this),
      lblNotice(*this), FPractice(*this, Trainer.Asker().Practice(), lbl1, lblCharacter, lbl2)
{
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
    // Text that Render puts in the box is not typing; without the flag it would go back to
    // Trainer.Type and enter Render again.
    edt1.OnChange = [this] {
        if (!FShowing)
            Render(Trainer.Type(edt1.Text()));
    };
    edt1.OnKeyPress = [this](const TKeyPress &key) {
        const TView &view = Trainer.Key(key);
        Render(view);
        return view.Use;
    };
    img1.SetBounds(8, 144, 745, 241);
    lblCapsLock.SetBounds(152, 96, 100, 16);
    lblCapsLock.SetVisible(false);
    lblCapsLock.SetCaption(Ansi("大写锁定已打开"));
    lblCharacter.SetBounds(24, 16, 41, 41);
    lblCharacter.SetFont("SimSun", 35);
    lblCharacter.SetVisible(false);
    lblNotice.OnChange = [this] { FitWindow(); };
    lblStatus.SetVisible(false);
    tmrHint.OnTimer = [this] { Render(Trainer.Tick()); };

    N1.OnClick = [this] { N1Click(); };
    // A mode's number is its position here, so the order must follow hmImmediate to hmAfterMiss
    // and agree with the same list in FormShow. The handlers capture mode by value because the
    // loop variable is gone when they run.
    TMenuItem *const hintItems[] = {&mnuAtOnce, &mnuDelayed, &mnuAfterMiss};
    for (int mode = hmImmediate; mode <= hmAfterMiss; ++mode) {
        hintItems[mode]->SetCaption(Ansi(kHintModeNames[mode]));
        hintItems[mode]->SetRadioItem(true);
        hintItems[mode]->OnClick = [this, mode] { Render(Trainer.SetHintMode(mode)); };
        mnuHint.Add(*hintItems[mode]);
    }
    mnuAtOnce.SetChecked(true);
    // Runs parallel to kPickModes: a mode added there needs an item at the same position here and
    // in FormShow, or the loop reads past the end of this array.
    TMenuItem *const pickItems[] = {&mnuRandom, &mnuWeakFirst, &mnuFrequent, &mnuCourse};
    for (size_t i = 0; i < std::size(kPickModes); ++i) {
        const TPickMode mode = kPickModes[i].Mode;
        pickItems[i]->SetCaption(PickModeName(mode));
        pickItems[i]->SetRadioItem(true);
        pickItems[i]->OnClick = [this, mode] { Render(Trainer.ChoosePick(mode)); };
        mnuPick.Add(*pickItems[i]);
    }
    mnuFocus.OnClick = [this] { F1Click(); };
    FPractice.OnChosen = [this] { Render(Trainer.PracticeChosen()); };
    // These items flip their own check marks, so CharactersClick reads the state and does not
    // toggle it.
    for (TMenuItem *item : {&mnuCharacters, &mnuCharactersOnly}) {
        item->SetAutoCheck(true);
        item->OnClick = [this] { CharactersClick(); };
    }
    mnuCharactersOnly.SetEnabled(false);
    const std::pair<TMenuItem *, const char *> captions[] = {
        {&N1, "选择双拼方案(&S)"},      {&mnuHint, "提示方式(&H)"},
        {&mnuPick, "选题方式(&D)"},     {&mnuFocus, "专项练习(&F)…"},
        {&mnuCharacters, "显示汉字(&C)"}, {&mnuCharactersOnly, "只看汉字"},
        {&mnuProgress, "学习进度(&P)"}, {&N2, "-"}, {&A1, "关于(&A)"}};
    for (const auto &[item, caption] : captions)
        item->SetCaption(Ansi(caption));
    mnuProgress.OnClick = [this] { P1Click(); };
    A1.OnClick = [this] { A1Click(); };
    for (TMenuItem *item : {&N1, &mnuHint, &mnuPick, &mnuFocus, &FPractice.Menu, &mnuCharacters,
                            &mnuCharactersOnly, &mnuProgress, &N2, &A1})
        pm1.Add(*item);
    SetPopupMenu(&pm1);
    pm1.OnPopup = [this] { Render(Trainer.MenuOpened()); };

    // Lets the trainer measure cells as the row will draw them. The cell width is asked for at
    // each call, but the row's width is read once, here.
    Trainer.Row = {[this](const TPromptCell &cell) { return FPractice.Row.CellWidth(cell); },
                   FPractice.Row.Width()};
    Trainer.OnNotice = [this](const AnsiString &message) { Notice(message); };
    OnShow = [this] { FormShow(); };
    OnClose = [this] { FormClose(); };
    OnFirstPaint = [this] { FormFirstPaint(); };
    OnDeactivate = [this] { Trainer.Deactivated(); };
    // Back from elsewhere: the attempt on the screen was not read from its showing.
    OnReturn = [this] { Trainer.Away(); };
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormShow()
{
    const TPaths paths = ProgramPaths();
    Settings = std::make_unique<TSettings>(paths.SettingsFile, TIniFile::TMissingFolder::Create);
    const TTrainerChoices choices = ReadChoices(*Settings);
    TMenuItem *const hintItems[] = {&mnuAtOnce, &mnuDelayed, &mnuAfterMiss};
    hintItems[choices.HintMode]->SetChecked(true);
    TMenuItem *const pickItems[] = {&mnuRandom, &mnuWeakFirst, &mnuFrequent, &mnuCourse};
    // Subtracting the start of kPickModes from the entry's address gives its index, so the third
    // entry gives 2 and ticks mnuFrequent. This holds only while PickModeInfo returns a reference
    // into that array and not to a copy.
    pickItems[&PickModeInfo(choices.Pick) - kPickModes]->SetChecked(true);
    mnuCharacters.SetChecked(choices.Characters);
    mnuCharactersOnly.SetChecked(choices.CharactersOnly);
    mnuCharactersOnly.SetEnabled(choices.Characters);
    Trainer.FrequencyFile = paths.DataFile(kFrequencyFile);
    Trainer.RecordFile = paths.RecordFile;
    // The trainer gets a plain pointer and the window keeps ownership, so FormClose calls
    // Trainer.Close before it resets Settings.
    Trainer.Settings = Settings.get();
    SetDoubleBuffered(true);
    // The picture is drawn before the first syllable is asked: without it there is no drill.
    Render(Trainer.Load(choices));
    Render(Trainer.Start());
}

void TfrmMain::FormClose()
{
    // Stopped first, so that no tick reaches the trainer once it is closed.
    tmrHint.Stop();
    // What the record could not keep is told in a box now: the window is going.
    FClosing = true;
    Trainer.Close();
    Settings.reset();
}

void TfrmMain::FormFirstPaint()
{
    Trainer.OpenRecord();
}

void TfrmMain::Notice(const AnsiString &message)
{
    if (FClosing)
        MessageBox(message, "", MB_OK | MB_ICONWARNING);
    else
        lblNotice.Tell(message);
}

void TfrmMain::Render(const TView &view)
{
    // The picture is redrawn only when the scheme's number changes, not at each keystroke.
    // FShownScheme starts at 0, so a view numbered 0 draws no picture and leaves KB null.
    if (view.SchemeId != FShownScheme) {
        FShownScheme = view.SchemeId;
        SetCaption("Morvaunt - " + Trainer.Scheme().Name);
        const TScheme &scheme = Trainer.Scheme();
        // Must be set before FitWindow, which works out the window's width from it.
        FSemicolonKey = scheme.SemicolonKey();
        FitWindow();
        // The picture is cleared to the window's colour.
        img1.SetBounds(8, 144, PictureWidth(FSemicolonKey), 241);
        img1.FitSurface();
        TCanvas &canvas = img1.Canvas();
        canvas.Brush = {Color(), bsSolid};
        canvas.FillRect({0, 0, PictureWidth(FSemicolonKey), 241});
        canvas.Brush.Style = bsClear;
        // The keys are built once. A later scheme is laid out and drawn by the same object without
        // being passed in again, which relies on Trainer.Scheme() still being the object whose
        // tables were given here.
        if (!KB) {
            KB = std::make_unique<TKB>(img1.Canvas(), scheme.Tables(), ProgramPaths().DataFolder);
        } else {
            KB->LayoutKeys();
            KB->DrawAll();
        }
    }
    FPractice.Show(view);
    // A view can come before any scheme has been shown, and then there are no keys to light.
    if (KB) {
        KB->ShowLit(view.LitKey, view.LitLabel, view.AlsoLit);
        KB->SetMarks(view.Dimmed, view.Outlined);
    }
    for (int i = 0; i < view.Beeps; ++i)
        Beep();
    // When the box has not changed, its text and caret are left alone, so the learner's typing is
    // not disturbed. The caret is placed after the text because setting text moves it.
    if (view.BoxChanged) {
        FShowing = true;
        if (view.Box.empty())
            edt1.Clear();
        else
            edt1.SetText(view.Box);
        FShowing = false;
        edt1.SetSelStart(view.Caret);
        edt1.SetSelLength(0);
    }
    if (view.HintShown)
        lbl2.SetCaption(view.Hint);
    lbl2.SetVisible(view.HintShown);
    lblCapsLock.SetVisible(view.CapsLock);
    // Any other step leaves the timer as it is, so a delay already running goes on through this
    // view.
    if (view.Timer == TTimerStep::Start)
        tmrHint.Start(TDrill::HintDelayMs);
    else if (view.Timer == TTimerStep::Stop)
        tmrHint.Stop();
    lblStatus.ShowAt(view.Status, kStatusRight, kStatusTop);
}

void TfrmMain::CharactersClick()
{
    // The second item keeps its tick while disabled, and both states are passed on, so turning
    // characters back on brings back the earlier choice.
    mnuCharactersOnly.SetEnabled(mnuCharacters.Checked());
    Render(Trainer.SetCharacters(mnuCharacters.Checked(), mnuCharactersOnly.Checked()));
}

void TfrmMain::N1Click()
{
    // Cancelling or keeping the existing file returns here with the current drill untouched; a
    // refused file leaves as an Exception before UseScheme is reached.
    std::optional<TScheme> scheme = ChooseScheme(*this, Trainer.Syllables());
    if (!scheme)
        return;
    Render(Trainer.UseScheme(std::move(*scheme)));
}

// The ; key stands right of L, beyond the letter keys' width: only a scheme that puts something on
// it widens the picture and the window. A notice shows in a bar under the picture.
void TfrmMain::FitWindow()
{
    // Gives 754 without the ; key and 754 + 775 - 745 = 784 with it. The width comes first because
    // the notice's height depends on it: a visible notice 20 high makes the window 395 + 20 + 5 =
    // 420 high, and a hidden one leaves it at 395.
    const int width = 754 + PictureWidth(FSemicolonKey) - PictureWidth(false);
    const int height = lblNotice.HeightFor(width - 16);
    lblNotice.SetBounds(8, 390, width - 16, height);
    SetClientSize(width, lblNotice.Visible() ? 395 + height + 5 : 395);
}

void TfrmMain::P1Click()
{
    ShowProgress(*this, Trainer, KB.get());
}

void TfrmMain::F1Click()
{
    // Empty when no focus was chosen, in which case the present one stays and nothing is rendered.
    const std::optional<TFocus> chosen = ChooseFocus(*this, Trainer);
    if (chosen)
        Render(Trainer.ChooseFocus(*chosen));
}

void TfrmMain::A1Click()
{
    MessageBox(AboutText(), "", MB_OK | MB_ICONINFORMATION);
}
