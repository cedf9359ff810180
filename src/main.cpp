#include "main.h"

#include "DataLimits.h"
#include "SchemeChooser.h"
#include "progress/Progress.h"
#include "simString.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"
#include "toolkit/System.h"

#include <algorithm>
#include <unordered_map>

TfrmMain *frmMain = nullptr;
std::unique_ptr<TIniFile> SettingsFile;
TKB *KB = nullptr;
AnsiString KeyLabels[kKeyCount];

namespace {

const AnsiString kSection = Ansi("常规");
const AnsiString kSchemeKey = Ansi("编码方案");
const AnsiString kDefaultScheme = Ansi("鹤氏双拼");
const AnsiString kSchemeFolder = Ansi("双拼方案");
const AnsiString kHintKey = Ansi("提示方式");
// The values of kHintKey, by THintMode; anything else means hmImmediate.
const char *const kHintModeNames[] = {"立即", "延时", "出错后"};
constexpr int kHintDelayMs = 2000;
// The right edge and top of the status line: the free area right of the hint, above the keyboard.
constexpr int kStatusRight = 746;
constexpr int kStatusTop = 8;
const AnsiString kCharactersKey = Ansi("显示汉字");
const AnsiString kCharactersOnlyKey = Ansi("只看汉字");

AnsiString ExeFolder()
{
    return ExtractFilePath(ExeFileName());
}

// The byte at index, as a one-character text; empty where the text is shorter.
AnsiString CharAt(const AnsiString &text, size_t index)
{
    return index < text.size() ? text.substr(index, 1) : AnsiString();
}

// The characters of a text, a Chinese character's bytes taken together: what the learner typed,
// one key or one character from an input method each.
std::vector<AnsiString> CharsOf(const AnsiString &text)
{
    std::vector<AnsiString> chars;
    for (size_t i = 0; i < text.size(); i += chars.back().size())
        chars.push_back(text.substr(i, CharLength(text, i)));
    return chars;
}

// The key a typed character names; '?' for a character from an input method.
char KeyOf(const AnsiString &typed)
{
    return typed.size() == 1 ? typed[0] : '?';
}

// The picture's width: the letter keys' as designed, or room for the ; key too.
int PictureWidth(bool semicolonKey)
{
    return semicolonKey ? 775 : 745;
}

// Whether typed is the capital of the lower-case letter expected: the mark of Caps Lock.
bool IsUpperCaseOf(const AnsiString &typed, const AnsiString &expected)
{
    return typed.size() == 1 && expected.size() == 1 && expected[0] >= 'a' && expected[0] <= 'z' &&
           typed[0] == expected[0] - 'a' + 'A';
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
        {&D2, TPickMode::Random}, {&D3, TPickMode::WeakFirst}, {&D4, TPickMode::Frequent}};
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
    pm1.Add(C1);
    pm1.Add(C2);
    P1.SetCaption(Ansi("学习进度(&P)"));
    P1.OnClick = [this] { ShowProgress(*this); };
    pm1.Add(P1);
    pm1.Add(N2);
    pm1.Add(A1);
    SetPopupMenu(&pm1);

    OnShow = [this] { FormShow(); };
    OnClose = [this] { FormClose(); };
    OnFirstPaint = [this] { FormFirstPaint(); };
    OnDeactivate = [this] { FormDeactivate(); };
}

TfrmMain::~TfrmMain()
{
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::FormShow()
{
    SettingsFile = std::make_unique<TIniFile>(ChangeFileExt(ExeFileName(), ".ini"));
    FSchemeChoice = SettingsFile->ReadString(kSection, kSchemeKey, kDefaultScheme);
    const AnsiString hintMode = SettingsFile->ReadString(kSection, kHintKey, AnsiString());
    FHintMode = hmImmediate;
    for (int mode = hmImmediate; mode <= hmAfterMiss; ++mode)
        if (hintMode == Ansi(kHintModeNames[mode]))
            FHintMode = mode;
    (FHintMode == hmImmediate ? H2 : FHintMode == hmDelayed ? H3 : H4).SetChecked(true);
    FSchemeLines = std::make_unique<TStringList>();
    FSyllables = std::make_unique<TStringList>();
    LoadSyllableList(*FSyllables);
    FParts = std::make_unique<TStringList>();
    FPartKeys = std::make_unique<TStringList>();
    FPicker.Mode = SavedPickMode(*SettingsFile);
    (FPicker.Mode == TPickMode::WeakFirst  ? D3
     : FPicker.Mode == TPickMode::Frequent ? D4
                                           : D2)
        .SetChecked(true);
    C1.SetChecked(SettingsFile->ReadString(kSection, kCharactersKey, "") == "1");
    C2.SetChecked(SettingsFile->ReadString(kSection, kCharactersOnlyKey, "") == "1");
    C2.SetEnabled(C1.Checked());
    LoadScheme();
    // The ; key stands right of L, beyond the letter keys' width: only a scheme that puts
    // something on it widens the picture and the window.
    const bool semicolonKey = UsesSemicolonKey(Tables());
    if (semicolonKey) {
        SetClientSize(754 + PictureWidth(true) - PictureWidth(false), 395);
        img1.SetBounds(8, 144, PictureWidth(true), 241);
    }
    TCanvas &canvas = img1.Canvas();
    canvas.Brush.Color = Color();
    canvas.FillRect({0, 0, PictureWidth(semicolonKey), 241});
    SetDoubleBuffered(true);
    for (const char *face : {"key0.bmp", "key1.bmp"})
        CheckDataFileSize(ExeFolder() + face, kKeyFaceLimit);
    KB = new TKB();
    NextSyllable();
}

void TfrmMain::FormClose()
{
    tmrHint.Stop();
    FRecorder.Close();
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
    const TLoadedScheme loaded =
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
        FAnswerable.emplace();
        const bool semicolonKey = UsesSemicolonKey(Tables());
        // A long list names the same syllables again and again: each is looked up once.
        std::unordered_map<AnsiString, bool> answerable;
        for (int i = 0; i < FSyllables->Count(); ++i) {
            const auto [found, added] = answerable.try_emplace((*FSyllables)[i], false);
            if (added)
                found->second = IsTwoKeyCode(CodeOf(found->first), semicolonKey);
            if (found->second)
                FAnswerable->push_back(i);
        }
    }
    // A syllable without a two-key code could never be answered and would stop the drill.
    if (FAnswerable->empty())
        throw Exception(Ansi("双拼方案“") + FSchemeName +
                        Ansi("”不能为音节表 py.txt 中的任何音节给出两个键的编码，无法开始练习。"));
    if (FPicker.Mode == TPickMode::Frequent && FPicker.Frequency.empty() &&
        !FrequencyTable().Empty())
        for (int line : *FAnswerable)
            FPicker.Frequency.push_back(FFrequency.WeightOf((*FSyllables)[line]));
    if (FPicker.Mode == TPickMode::WeakFirst && !FWeakRead)
        ReadWeakTable();
    const AnsiString syllable = (*FSyllables)[(*FAnswerable)[FPicker.Pick(*FAnswerable)]];
    ShowSyllable(syllable);
    FExpected = CodeOf(syllable);
    FHintDue = FHintMode == hmImmediate;
    FRecorder.Shown(FSchemeName, syllable, FExpected, FHintMode);
    edt1.Clear();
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
    TRecordStore::Read(ChangeFileExt(ExeFileName(), ".db"), FSchemeName, record, error);
    FWeak.Reset(record, *FSyllables);
    FPicker.Weak = [this](int line) { return FWeak.Info(line); };
    // Draw numbers only grow, so that nothing shown this session looks shown in the future.
    FPicker.Draw = std::max(FPicker.Draw, FWeak.Draws());
    FRecorder.OnAnswer = [this](const TAttempt &answer) { FWeak.Add(answer); };
}

void TfrmMain::PickModeClick(TPickMode mode)
{
    if (mode == FPicker.Mode)
        return;
    FPicker.Mode = mode;
    SavePickMode(*SettingsFile, mode);
}

void TfrmMain::CharactersClick()
{
    C2.SetEnabled(C1.Checked());
    // Each choice is written when it differs from the file, so one never touched is never written.
    for (const auto &[key, item] :
         {std::pair(kCharactersKey, &C1), std::pair(kCharactersOnlyKey, &C2)})
        if (item->Checked() != (SettingsFile->ReadString(kSection, key, "") == "1"))
            SettingsFile->WriteString(kSection, key, item->Checked() ? "1" : "0");
    if (Drilling())
        ShowSyllable(lbl1.Caption());
}

// The syllable, and with the characters chosen, its most common character beside it or alone; a
// syllable with no character in the table shows the pinyin alone.
void TfrmMain::ShowSyllable(const AnsiString &syllable)
{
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
        if (!FFrequency.LoadFromFile(ExeFolder() + "freq.txt", message))
            MessageBox(message, "", MB_OK | MB_ICONINFORMATION);
    }
    return FFrequency;
}

// Whether a syllable is being drilled: start-up got that far and the window is not closed.
bool TfrmMain::Drilling() const
{
    return KB && FSyllables && !FExpected.empty();
}

void TfrmMain::edt1Change()
{
    if (!Drilling())
        return;
    // A keystroke lights and unlights keys back and forth, here and in the changes it makes to
    // the box; each key is drawn once, as it ends.
    const TKB::TBatch keys(*KB);
    const auto highlight = [](const AnsiString &c, bool label) {
        KB->DrawKey(TKB::KeyIndex(c), 1, label);
    };
    const std::vector<AnsiString> typed = CharsOf(edt1.Text());
    KB->Unhighlight();
    if (!typed.empty())
        highlight(typed.back(), false);
    // Then the key to press next, when it is due; otherwise a new syllable starts with no key
    // lit, and the typed key stays lit.
    if (FHintDue)
        ShowNextKey();
    else if (typed.empty())
        KB->Unhighlight();
    if (FHintMode == hmDelayed && !FHintDue)
        tmrHint.Start(kHintDelayMs);
    else
        tmrHint.Stop();
    CheckInput();
}

// The first key of the code for an empty box, the second with its label after one key.
void TfrmMain::ShowNextKey()
{
    const size_t typed = CharsOf(edt1.Text()).size();
    if (typed == 0) {
        KB->Unhighlight();
        KB->DrawKey(TKB::KeyIndex(CharAt(FExpected, 0)), 1, false);
    } else if (typed == 1) {
        KB->Unhighlight();
        KB->DrawKey(TKB::KeyIndex(CharAt(FExpected, 1)), 1, true);
    }
}

void TfrmMain::tmrHintTimer()
{
    if (!Drilling() || FHintDue)
        return;
    FHintDue = true;
    ShowNextKey();
}

void TfrmMain::HintModeClick(int mode)
{
    FHintMode = mode;
    if (Drilling()) {
        FHintDue = FHintDue || mode == hmImmediate;
        if (FHintDue)
            ShowNextKey();
        if (FHintMode == hmDelayed && !FHintDue)
            tmrHint.Start(kHintDelayMs);
        else
            tmrHint.Stop();
    }
    if (SettingsFile)
        SettingsFile->WriteString(kSection, kHintKey, Ansi(kHintModeNames[mode]));
}

void TfrmMain::FormFirstPaint()
{
    if (Drilling())
        FRecorder.Open(ChangeFileExt(ExeFileName(), ".db"));
}

void TfrmMain::FormDeactivate()
{
    FRecorder.Away();
}

void TfrmMain::PlaceStatus()
{
    lbl4.SetCaption(FRecorder.StatusText());
    lbl4.SetBounds(kStatusRight - lbl4.Width(), kStatusTop, lbl4.Width(), lbl4.Height());
    lbl4.SetVisible(true);
}

void TfrmMain::CheckInput()
{
    // Each change of the box below runs edt1Change nested, which hides the hint for an empty box
    // or a right first key: so the hint is set and shown only after the change.
    // A character from an input method counts as one key, a wrong one.
    const AnsiString text = edt1.Text();
    const std::vector<AnsiString> typed = CharsOf(text);
    if (typed.empty()) {
        lbl2.SetVisible(false);
        lbl3.SetVisible(false);
    } else if (typed.size() == 1) {
        if (text == CharAt(FExpected, 0)) {
            FRecorder.Right(0, FHintDue);
            lbl2.SetVisible(false);
            lbl3.SetVisible(false);
        } else {
            FRecorder.Wrong(0, KeyOf(typed[0]));
            FHintDue = true;
            Beep();
            FPicker.Missed();
            edt1.Clear();
            lbl2.SetCaption(CharAt(FExpected, 0));
            lbl2.SetVisible(true);
            lbl3.SetVisible(IsUpperCaseOf(typed[0], CharAt(FExpected, 0)));
        }
    } else if (typed.size() == 2) {
        if (text == FExpected) {
            FRecorder.Right(1, FHintDue);
            NextSyllable();
            lbl2.SetVisible(false);
            lbl3.SetVisible(false);
            PlaceStatus();
        } else {
            if (typed[1] != CharAt(FExpected, 1))
                FRecorder.Wrong(1, KeyOf(typed[1]));
            FHintDue = true;
            Beep();
            FPicker.Missed();
            edt1.SetText(typed[0]);
            edt1.SetSelStart(int(edt1.Text().size()));
            edt1.SetSelLength(0);
            const int slot = KeySlot(TKB::KeyIndex(CharAt(FExpected, 1)));
            lbl2.SetCaption(slot >= 0 ? KeyLabels[slot] : AnsiString());
            lbl2.SetVisible(true);
            lbl3.SetVisible(IsUpperCaseOf(typed[1], CharAt(FExpected, 1)));
        }
    }
}

void TfrmMain::N1Click()
{
    TOpenDialog dialog(*this);
    dialog.Filter = "*.txt|*.txt";
    dialog.InitialDir = ExeFolder() + kSchemeFolder;
    if (!dialog.Execute())
        return;
    const std::optional<AnsiString> name = AdoptScheme(dialog.FileName, dialog.InitialDir);
    if (!name)
        return;
    FSchemeChoice = *name;
    // Kept at once as well as at close, so a program that is killed keeps the choice.
    if (SettingsFile)
        SettingsFile->WriteString(kSection, kSchemeKey, FSchemeChoice);
}

void TfrmMain::A1Click()
{
    MessageBox("Morvaunt 0.1 20090412\r\n" + Ansi("看音节，按出它的两个键：练熟双拼方案的键位。"),
               "", MB_OK | MB_ICONINFORMATION);
}

namespace {

// Rectangles of the picture, right and bottom edges excluded.
void Unite(TRect &a, const TRect &b)
{
    if (b.Left >= b.Right || b.Top >= b.Bottom)
        return;
    a = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
         std::max(a.Bottom, b.Bottom)};
}

bool Inside(const TRect &a, const TRect &b)
{
    return a.Left >= b.Left && a.Top >= b.Top && a.Right <= b.Right && a.Bottom <= b.Bottom;
}

bool Meet(const TRect &a, const TRect &b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

} // namespace

TKB::TKB()
    : FTop(0), FLeft(0), FKeyWidth(70), FKeyHeight(70), FGap(4), FHighlighted(-1),
      FSemicolonKey(false)
{
    FNormalBitmap.LoadFromFile(ExeFolder() + "key0.bmp");
    FHighlightBitmap.LoadFromFile(ExeFolder() + "key1.bmp");
    frmMain->img1.Canvas().Brush.Style = bsClear;
    LayoutKeys();
    DrawAll();
}

int TKB::KeyIndex(const AnsiString &text)
{
    if (text.empty())
        return -1;
    const unsigned char c = text[0];
    return c > 96 ? c - 97 : c - 65;
}

void TKB::LayoutKeys()
{
    static const char *const kRows[] = {"QWERTYUIOP", "ASDFGHJKL;", "ZXCVBNM"};
    static const int kRowShift[] = {0, 30, 60};
    for (int r = 0; r < 3; ++r) {
        for (int n = 0; kRows[r][n]; ++n) {
            TKeyInfo &info = FKeyInfo[KeySlot(KeyIndex(AnsiString(1, kRows[r][n])))];
            info.Top = FTop + r * (FKeyHeight + FGap);
            info.Left = FLeft + kRowShift[r] + n * (FKeyWidth + FGap);
        }
    }
    for (int i = 0; i < kKeyCount; ++i) {
        FKeyInfo[i].Letter = i == kSemicolonSlot ? ';' : char('A' + i);
        FKeyInfo[i].Parts.Clear();
    }
    const TStringList &parts = *frmMain->FParts;
    const TStringList &keys = *frmMain->FPartKeys;
    for (int i = 0; i < keys.Count(); ++i) {
        const int slot = KeySlot(KeyIndex(keys[i]));
        if (slot >= 0) // a part on no key stays off the keyboard
            FKeyInfo[slot].Parts.Add(parts[i]);
    }
    FSemicolonKey = UsesSemicolonKey(frmMain->Tables());
    // The keys' texts changed: each is drawn anew when asked, and what it reaches found anew.
    std::fill(std::begin(FShows), std::end(FShows), TLook());
    for (auto &stays : FStays)
        std::fill(std::begin(stays), std::end(stays), -1);
}

void TKB::DrawKey(int key, int state, bool label)
{
    const int slot = KeySlot(key);
    if (slot < 0 || (slot == kSemicolonSlot && !FSemicolonKey))
        return;
    FHighlighted = state != 0 ? key : -1;
    if (FBatchDepth > 0)
        FNoted.push_back({slot, {state, label}});
    else
        PaintKey(slot, {state, label});
}

template <typename TUse> void TKB::EachText(int slot, TLook look, TUse use)
{
    const TKeyInfo &info = FKeyInfo[slot];
    TCanvas &canvas = frmMain->img1.Canvas();
    canvas.Font.Size = 10;
    if (look.State == 1)
        canvas.Font.Style = fsBold;
    if (look.Label)
        use(info.Left + 50, info.Top + 5, KeyLabels[slot]);
    use(info.Left + 5, info.Top + 5, AnsiString(1, info.Letter));
    canvas.Font.Style = 0;
    // The column goes down the picture; what starts a row or more below its end cannot show.
    for (int k = 0; k < info.Parts.Count() && info.Top + 16 * k < canvas.Height(); ++k)
        use(info.Left + 20, info.Top + 16 + 16 * k, info.Parts[k]);
}

void TKB::PaintKey(int slot, TLook look)
{
    FShows[slot] = look;
    const TKeyInfo &info = FKeyInfo[slot];
    TCanvas &canvas = frmMain->img1.Canvas();
    {
        const TCanvas::TBatch batch(canvas);
        canvas.Draw(info.Left, info.Top, look.State == 0 ? FNormalBitmap : FHighlightBitmap);
        EachText(slot, look, [&canvas](int x, int y, const AnsiString &text) {
            canvas.TextOut(x, y, text);
        });
    }
    // The key's face is its own again; what reached past it lies on others' faces now.
    FCrossed[slot] = false;
    if (StaysOnFace(slot, look))
        return;
    const TRect reach = Reach(slot, look);
    for (int other = 0; other < kKeyCount; ++other)
        if (other != slot && Meet(reach, Face(other)))
            FCrossed[other] = true;
}

TRect TKB::Face(int slot) const
{
    const TKeyInfo &info = FKeyInfo[slot];
    return {info.Left, info.Top, info.Left + FNormalBitmap.Width(),
            info.Top + FNormalBitmap.Height()};
}

TRect TKB::Reach(int slot, TLook look)
{
    const TKeyInfo &info = FKeyInfo[slot];
    TCanvas &canvas = frmMain->img1.Canvas();
    const TFont font = canvas.Font;
    TRect reach = Face(slot);
    if (look.State != 0) { // the other face may be larger
        reach.Right = std::max(reach.Right, info.Left + FHighlightBitmap.Width());
        reach.Bottom = std::max(reach.Bottom, info.Top + FHighlightBitmap.Height());
    }
    EachText(slot, look, [&](int x, int y, const AnsiString &text) {
        Unite(reach, canvas.TextRect(x, y, text));
    });
    canvas.Font = font;
    // Nothing is drawn below the picture's end.
    reach.Bottom = std::min(reach.Bottom, canvas.Height());
    return reach;
}

bool TKB::StaysOnFace(int slot, TLook look)
{
    // The drill's looks are found once per layout; any other is found each time.
    const int known = look.State == 0 && !look.Label ? 0
                      : look.State == 1              ? 1 + int(look.Label)
                                                     : -1;
    if (known >= 0 && FStays[slot][known] >= 0)
        return FStays[slot][known] == 1;
    TRect face = Face(slot);
    face.Bottom = std::min(face.Bottom, frmMain->img1.Canvas().Height());
    bool stays = Inside(Reach(slot, look), face);
    for (int other = 0; stays && other < kKeyCount; ++other)
        stays = other == slot || !Meet(Face(slot), Face(other));
    if (known >= 0)
        FStays[slot][known] = stays ? 1 : 0;
    return stays;
}

TKB::TBatch::~TBatch()
{
    if (--FKB.FBatchDepth > 0)
        return;
    std::vector<std::pair<int, TLook>> noted;
    noted.swap(FKB.FNoted);
    // Drawing each key once, as it was asked last, leaves what drawing every call in turn leaves
    // when no key drawn reaches past its face: then a key's pixels are its last drawing, over
    // whatever another key left on it before.
    const bool apart = std::all_of(noted.begin(), noted.end(), [this](const auto &n) {
        return FKB.StaysOnFace(n.first, n.second);
    });
    if (!apart) {
        for (const auto &[slot, look] : noted)
            FKB.PaintKey(slot, look);
        return;
    }
    for (size_t i = 0; i < noted.size(); ++i) {
        const auto &[slot, look] = noted[i];
        const bool askedLater = std::any_of(noted.begin() + long(i) + 1, noted.end(),
                                            [slot = slot](const auto &n) { return n.first == slot; });
        if (!askedLater && (!(FKB.FShows[slot] == look) || FKB.FCrossed[slot]))
            FKB.PaintKey(slot, look);
    }
}

void TKB::Unhighlight()
{
    if (FHighlighted != -1)
        DrawKey(FHighlighted, 0, false);
}

void TKB::DrawAll()
{
    for (int i = 0; i < 26; ++i)
        DrawKey(i, 0, false);
    DrawKey(kSemicolonKey, 0, false);
}
