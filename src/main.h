#pragma once

#include "Drill.h"
#include "Keyboard.h"
#include "MenuHint.h"
#include "Scheme.h"
#include "pick/Frequency.h"
#include "pick/Picker.h"
#include "pick/Practice.h"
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
#include "words/PracticePart.h"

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
    TMenuItem D5{*this}; // ... the course: keys unlocked one by one
    TMenuItem F1{*this}; // opens the focus dialog
    TPracticePart FPractice{*this}; // words and text: the submenu 练习内容 and the row they show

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
    TDrill FDrill;
    TRecorder FRecorder;
    TWeakTable FWeak; // what the weak-first pick knows, read at its first draw
    TPractice FCourseFocus; // the course and the focus: which lines are asked (mainPractice.cpp)

    void A1Click();
    void edt1Change();
    TKeyUse edt1KeyPress(const TKeyPress &key);
    void FormClose();
    void FormDeactivate();
    void FormFirstPaint();
    void FormShow();
    void HintModeClick(int mode);
    // The menu opened, whichever way: the status line stops telling how to open it.
    void MenuOpened();
    void LoadScheme();
    void N1Click();
    // Drills the scheme loaded beside the one in use from now on, under name.
    void UseScheme(const AnsiString &name, TLoadedScheme &scheme);
    void FitPicture(bool semicolonKey);
    void P1Click();
    void NextSyllable();
    void PickModeClick(TPickMode mode);
    void F1Click();
    // The mode chosen in the menu (the picker draws the course weak first).
    TPickMode ChosenPickMode() const;
    void tmrHintTimer();
    void CharactersClick();
    // The scheme's record was cleared: the weak-first pick reads it again.
    void RecordCleared() { FWeakRead = false; }
    // The code the loaded scheme gives a syllable: the code of a line that gives it whole, or the
    // key of its initial, then that of its final.
    AnsiString CodeOf(const AnsiString &syllable) const;
    // The loaded scheme's tables, for the scheme functions and the keyboard view.
    TSchemeTables Tables() const;
    // The code the learner is to type; empty when nothing is being drilled.
    AnsiString Expected() const { return FDrill.Expected(); }
    // Asks the prompt: shows its first syllable and guides to its first key.
    void Ask(TPrompt prompt);

private:
    bool Drilling() const;
    void ShowSyllable(const AnsiString &syllable);
    // Asks the next word or part of the text in that practice; false in syllable practice.
    bool AskPractice();
    bool FHintBelowRow = false; // the hint stands under the row of a word or text
    void ArrangeSyllableRow();
    // "freq.txt", read the first time something needs it; a missing or broken one is told once.
    const TFrequencyTable &FrequencyTable();

    TPicker FPicker;
    TFrequencyTable FFrequency;
    bool FFrequencyRead = false;
    // Reads the scheme's record into FWeak, at the weak-first pick's first draw.
    void ReadWeakTable();
    bool FWeakRead = false;

    // Shows what the drill answered: the keys it lit, the box, the hint and the note, the beeps,
    // and tells the record; a prompt typed right through asks the next.
    void ShowAnswer(const TDrillAnswer &answer);
    bool FShowing = false; // the box is being set to what the drill answered
    void PlaceStatus();
    TMenuHint FMenuHint;
    // The course and the focus (mainPractice.cpp): the picker's mode for the one chosen, the lines
    // to ask now, and the status line's part.
    TPickMode PracticeMode(TPickMode chosen);
    const std::vector<int> &AskedLines();
    void PracticeChanged();
    AnsiString PracticeStatus() const;

    // Lines of FSyllables whose code is two letters; found at the first pick, as neither the
    // list nor the scheme changes while the window is open.
    std::optional<std::vector<int>> FAnswerable;
};

extern TfrmMain *frmMain;
extern std::unique_ptr<TIniFile> SettingsFile; // from the window's start-up to its close
