#pragma once

#include "core/Drill.h"
#include "session/MenuHint.h"
#include "core/Scheme.h"
#include "record/Recorder.h"
#include "session/Asker.h"
#include "session/Choices.h"
#include "session/View.h"
#include "toolkit/StringList.h"

#include <functional>


// The drill's session, with no widget: the scheme, the drill, the record of answers and what is
// asked next. Each input returns the view the window is to show; what the learner is to be told
// without a decision to make goes to OnNotice, at once, also between inputs (the record's
// retries).
class TTrainer
{
public:
    TTrainer();

    // Where the frequency table and the record are.
    AnsiString FrequencyFile, RecordFile;
    // The settings file, the window's, which outlives the trainer: each choice made through the
    // trainer is kept there, with the place in a text and the menu's hint.
    TSettings *Settings = nullptr;
    // The row's measure, for the part of a text that fits it.
    TRowMeasure Row;
    std::function<void(const AnsiString &message)> OnNotice;

    // Reads the syllable list and the scheme chosen (or one that can be used). Raises Exception
    // when no scheme can be used.
    const TView &Load(const TTrainerChoices &choices);
    // Asks the first prompt. Raises Exception when nothing can be drilled.
    const TView &Start();
    // The record is opened once the window is on the screen.
    void OpenRecord();
    // The window closes: the record finishes its writes, and the place in the text and the scheme
    // chosen are kept; the settings file is not used after.
    void Close();

    const TView &Type(const AnsiString &box);
    const TView &Key(const TKeyPress &key);
    const TView &Tick();
    const TView &SetHintMode(int mode);
    // Another scheme, loaded beside the one in use, is drilled from now on and is the learner's
    // choice: the prompt on the screen is asked on in its codes, and what the loader said of it is
    // told.
    const TView &UseScheme(TScheme scheme);
    const TView &ChoosePick(TPickMode mode);
    const TView &ChooseFocus(const TFocus &focus);
    // Another practice (or text) was chosen: the next prompt is asked in it.
    const TView &PracticeChosen();
    const TView &SetCharacters(bool shown, bool only);
    // The menu opened: the status line stops telling how to open it.
    const TView &MenuOpened();
    // The learner was elsewhere: the time of the attempt on the screen says nothing.
    void Away();
    // The window lost the keys.
    void Deactivated();
    // The scheme's record was cleared.
    void RecordCleared() { FAsker.RecordCleared(); }

    bool Drilling() const { return FStarted && FDrill.Active(); }
    const TView &View() const { return FView; }
    const TScheme &Scheme() const { return FScheme; }
    // The scheme the learner chose, as the settings file keeps it; the one drilled is another when
    // the chosen one could not be used.
    const AnsiString &SchemeChoice() const { return FSchemeChoice; }
    const TStringList &Syllables() const { return FSyllables; }
    const TDrill &Drill() const { return FDrill; }
    TRecorder &Recorder() { return FRecorder; }
    TAsker &Asker() { return FAsker; }
    // The code the scheme drilled gives a syllable.
    AnsiString CodeOf(const AnsiString &syllable) const { return FScheme.Code(syllable); }

private:
    // Starts an event: what happened in the last one is gone.
    void Begin();
    // Takes what the drill answered into the view: the record, the beeps, the keys; a prompt typed
    // through gives way to the next, until one is being answered.
    void Take(TDrillAnswer answer);
    void TakeState(const TDrillAnswer &answer);
    // Asks the next prompt; returns what the drill answered to it.
    TDrillAnswer AskNext();
    TDrillAnswer Ask(TAsked asked, int at = 0);
    void ShowSyllable();
    void Follow();
    void UpdateStatus();
    void UpdateMarks();
    // The course or the focus changed: a syllable no longer asked gives way to one that is.
    void Narrowed();
    void Tell(const AnsiString &message);
    void Keep(const char *key, const AnsiString &value, const AnsiString &missing = "\n");

    TStringList FSyllables;
    AnsiString FSchemeChoice;
    TScheme FScheme;
    TDrill FDrill;
    TRecorder FRecorder;
    TAsker FAsker;
    TMenuHint FMenuHint;
    TView FView;
    std::vector<int> FCellOf; // the row's cell of each syllable of the prompt
    bool FStarted = false;
    bool FCharacters = false, FCharactersOnly = false;
};
