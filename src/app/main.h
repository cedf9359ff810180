#pragma once

#include "core/Keyboard.h"
#include "session/Trainer.h"
#include "toolkit/StatusLabel.h"
#include "toolkit/Timer.h"
#include "app/PracticePart.h"

#include <memory>

// The trainer window: shows what the trainer asks, takes the two-key code in the answer box, and
// guides the learner on the keyboard picture below. It decides nothing itself: each event goes to
// the trainer, and the view it returns is shown in one place.
class TfrmMain : public TForm
{
public:
    TfrmMain();
    ~TfrmMain() override;

    std::unique_ptr<TSettings> Settings; // from the window's start-up to its close
    TTrainer Trainer;
    std::unique_ptr<TKB> KB;            // the keyboard picture's keys, from start-up on

    TLabel lbl1; // the current syllable
    TLabel lbl2; // the hint after a wrong key
    TImage img1; // the keyboard picture
    TEdit edt1;  // the answer box
    TPopupMenu pm1;
    TMenuItem N1, A1, N2; // choose scheme, About, separator
    TMenuItem mnuHint, mnuAtOnce, mnuDelayed, mnuAfterMiss; // when the next key is lit
    TMenuItem mnuPick, mnuRandom, mnuWeakFirst, mnuFrequent, mnuCourse; // how it is chosen
    TMenuItem mnuFocus, mnuCharacters, mnuCharactersOnly, mnuProgress;
    TLabel lblCapsLock;   // the note that Caps Lock is on
    TStatusLabel lblStatus; // this session's figures, the course, the focus
    TLabel lblCharacter;  // the syllable's most common character
    TNoticeLine lblNotice; // what the learner is told without a box
    TTimer tmrHint;       // lights the next key when the delay is over
    TPracticePart FPractice; // the submenu 练习内容 and the prompt: a syllable, a word, a text

    // The code the learner is to type; empty when nothing is being drilled.
    AnsiString Expected() const { return Trainer.Drill().Expected(); }
    AnsiString CodeOf(const AnsiString &syllable) const { return Trainer.CodeOf(syllable); }

    void FormShow();
    void FormClose();
    void FormFirstPaint();
    void N1Click();
    void A1Click();
    void P1Click();
    void F1Click();

private:
    // Shows the view: the only place the window changes for what the trainer decided.
    void Render(const TView &view);
    void Notice(const AnsiString &message);
    void CharactersClick();
    // The picture, wider for a scheme with the ; key, and the window round it and the notice.
    void FitWindow();

    int FShownScheme = 0; // the scheme the picture shows
    bool FSemicolonKey = false;
    bool FShowing = false, FClosing = false; // the box is being set; the window is closing
};
