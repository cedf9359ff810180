#pragma once

#include "Scheme.h"
#include "pick/Frequency.h"
#include "pick/Picker.h"
#include "pick/WeakTable.h"
#include "record/Recorder.h"
#include "toolkit/Controls.h"
#include "toolkit/Graphics.h"
#include "toolkit/IniFile.h"
#include "toolkit/Menus.h"
#include "toolkit/StatusLabel.h"
#include "toolkit/StringList.h"
#include "toolkit/Text.h"
#include "toolkit/Timer.h"

#include <memory>
#include <optional>
#include <vector>

// The trainer window: shows a syllable, takes its two-key code in the answer box, and guides the
// learner on the keyboard picture below.
class TfrmMain : public TForm
{
public:
    TfrmMain();
    ~TfrmMain() override;

    TLabel lbl1; // the current syllable
    TLabel lbl2; // the hint after a wrong key
    TImage img1; // the keyboard picture
    TEdit edt1;  // the answer box
    TPopupMenu pm1;
    TMenuItem N1;    // choose scheme
    TMenuItem A1;    // About
    TMenuItem N2;    // separator
    TMenuItem D1;    // how the next syllable is chosen, a submenu of:
    TMenuItem D2;    // ... uniformly
    TMenuItem D3;    // ... weak first
    TMenuItem D4;    // ... common first
    TLabel lbl3;     // the note that Caps Lock is on
    TMenuItem H1;    // hint mode submenu: ...
    TMenuItem H2;    // ... lit at once
    TMenuItem H3;    // ... lit after a delay
    TMenuItem H4;    // ... lit after a wrong key
    TStatusLabel lbl4; // this session's figures
    TTimer tmrHint;  // lights the next key when the delay is over
    TMenuItem C1;    // show the syllable's character beside it
    TMenuItem C2;    // show the character alone
    TLabel lblHanzi; // the syllable's most common character

    TMenuItem P1{*this}; // opens the progress window

    std::unique_ptr<TStringList> FSchemeLines; // the scheme file's lines, sorted
    std::unique_ptr<TStringList> FSyllables;   // "py.txt" in file order
    std::unique_ptr<TStringList> FParts;       // initials zh, ch, sh and finals of the scheme ...
    std::unique_ptr<TStringList> FPartKeys;    // ... and the key code of each, at the same index
    // Syllables the scheme gives whole, and their codes at the same index; for the window's life.
    const std::unique_ptr<TStringList> FWholeSyllables = std::make_unique<TStringList>();
    const std::unique_ptr<TStringList> FWholeCodes = std::make_unique<TStringList>();
    AnsiString FSchemeName;                    // a file name in the scheme folder, without ".txt"
    // The scheme the learner chose, as the settings file keeps it; FSchemeName is the one loaded,
    // another when the chosen one could not be used.
    AnsiString FSchemeChoice;
    AnsiString FExpected;                      // the code the learner is to type
    int FHintMode = hmImmediate;               // when the next key is lit (THintMode)
    bool FHintDue = false;                     // the next key is lit for the current syllable
    TRecorder FRecorder;
    TWeakTable FWeak; // what the weak-first pick knows, read at its first draw

    void A1Click();
    void CheckInput();
    void edt1Change();
    void FormClose();
    void FormDeactivate();
    void FormFirstPaint();
    void FormShow();
    void HintModeClick(int mode);
    void LoadScheme();
    void N1Click();
    void NextSyllable();
    void PickModeClick(TPickMode mode);
    void tmrHintTimer();
    void CharactersClick();
    // The scheme's record was cleared: the weak-first pick reads it again.
    void RecordCleared() { FWeakRead = false; }
    // The code the loaded scheme gives a syllable: the code of a line that gives it whole, or the
    // key of its initial, then that of its final.
    AnsiString CodeOf(const AnsiString &syllable) const;
    // The loaded scheme's tables, for the scheme functions and the keyboard view.
    TSchemeTables Tables() const;

private:
    bool Drilling() const;
    void ShowSyllable(const AnsiString &syllable);
    void ArrangeSyllableRow();
    // "freq.txt", read the first time something needs it; a missing or broken one is told once.
    const TFrequencyTable &FrequencyTable();

    TPicker FPicker;
    TFrequencyTable FFrequency;
    bool FFrequencyRead = false;
    // Reads the scheme's record into FWeak, at the weak-first pick's first draw.
    void ReadWeakTable();
    bool FWeakRead = false;

    // Lights the key to press next, with the second key's label.
    void ShowNextKey();
    void PlaceStatus();

    // Lines of FSyllables whose code is two letters; found at the first pick, as neither the
    // list nor the scheme changes while the window is open.
    std::optional<std::vector<int>> FAnswerable;
};

// One key of the keyboard picture.
struct TKeyInfo
{
    int Top = 0;
    int Left = 0;
    char Letter = 0;   // its capital letter, or ";"
    TStringList Parts; // what the scheme puts on it, in the order of FParts
};

// The 26 letter keys in QWERTY rows, and the ; key right of L when the scheme puts anything on it,
// drawn on frmMain's keyboard picture. A key's number is its letter's place in the alphabet
// (a = 0, z = 25), whatever the letter's case, and -6 for ";" (see KeySlot).
class TKB
{
public:
    TKB();
    TKB(const TKB &) = delete;
    TKB &operator=(const TKB &) = delete;

    // The number of the key of text's first byte: c - 97 above 96, else c - 65, so outside 0 to 25
    // for anything but a letter (";" gives -6), and -1 for an empty text.
    static int KeyIndex(const AnsiString &text);
    void LayoutKeys();
    // State 0 is normal, 1 highlighted. A number that names no key drawn here draws nothing.
    void DrawKey(int key, int state, bool label);
    void Unhighlight();
    void DrawAll();

    // While one lives, DrawKey only notes what it is asked. When the outermost ends, each key
    // noted is drawn once, as it was asked last, unless it shows that already with nothing of
    // another key on it: the picture drawing every call in turn leaves, without a keystroke's
    // back-and-forth. Where a key noted reaches past its face, the order matters, and the calls
    // are drawn in turn.
    class TBatch
    {
    public:
        explicit TBatch(TKB &kb) : FKB(kb) { ++FKB.FBatchDepth; }
        ~TBatch();
        TBatch(const TBatch &) = delete;
        TBatch &operator=(const TBatch &) = delete;

    private:
        TKB &FKB;
    };

    int FTop;
    int FLeft;
    int FKeyWidth;
    int FKeyHeight;
    int FGap;
    int FHighlighted;             // the highlighted key's number, or -1
    bool FSemicolonKey;           // whether the ; key is drawn
    TKeyInfo FKeyInfo[kKeyCount]; // by key slot
    TBitmap FNormalBitmap;        // "key0.bmp"
    TBitmap FHighlightBitmap;     // "key1.bmp"

private:
    // How a key is drawn: its state and whether its label is on it.
    struct TLook
    {
        int State = -1; // -1: not known
        bool Label = false;
        bool operator==(const TLook &other) const
        {
            return State == other.State && Label == other.Label;
        }
    };
    // Calls use(x, y, text) for each text of the key in the look, with the canvas's font set
    // for it: the label (when shown) and the letter, bold on a lit key, then the parts.
    template <typename TUse> void EachText(int slot, TLook look, TUse use);
    void PaintKey(int slot, TLook look);
    // The key's face on the picture, and every pixel drawing it in the look may change.
    TRect Face(int slot) const;
    TRect Reach(int slot, TLook look);
    // Whether drawing the key in the look changes nothing outside its face, so that no other
    // key's pixels depend on when it is drawn.
    bool StaysOnFace(int slot, TLook look);

    // StaysOnFace of each key in the looks the drill draws (normal, lit, lit with its label):
    // 1 yes, 0 no, -1 not known since the layout.
    signed char FStays[kKeyCount][3] = {};
    TLook FShows[kKeyCount];        // how each key was drawn last
    bool FCrossed[kKeyCount] = {};  // another key drew onto its face since it was drawn
    int FBatchDepth = 0;
    std::vector<std::pair<int, TLook>> FNoted; // by slot, in the order asked
};

extern TfrmMain *frmMain;
extern std::unique_ptr<TIniFile> SettingsFile; // from the window's start-up to its close
extern TKB *KB;                                // created at start-up, never released
extern AnsiString KeyLabels[kKeyCount];        // each key's Chinese label, by key slot
