#pragma once

#include "core/Scheme.h"
#include "pick/Frequency.h"
#include "pick/Picker.h"
#include "pick/CourseFocus.h"
#include "pick/WeakTable.h"
#include "toolkit/Text.h"
#include "session/SyllableSource.h"
#include "words/PracticeRunner.h"

#include <bitset>
#include <functional>
#include <vector>

struct TSchemeRecord;

// The room the row of a word or a text has, and what each of its cells takes of it.
struct TRowMeasure
{
    std::function<int(const TPromptCell &cell)> Width;
    int Room = 0;
};

// What is asked next: a syllable, a word or a part of a text, with the row it shows in (empty for a
// syllable).
struct TAsked
{
    TPracticeKind Kind = TPracticeKind::Syllables;
    TPracticeItem Item;
};

// Decides what is asked next: the pick mode and its picker, the weak-first and frequency tables
// (read when first needed), the course and the focus, and the words and the text. Knows nothing
// of a window: what the learner is to be told is handed to OnNotice.
class TAsker
{
public:
    // The syllable list and the scheme drilled are the caller's and outlive the asker; a scheme
    // moved into the same object is announced by SchemeChanged.
    TAsker(const TStringList &syllables, const TScheme &scheme);

    AnsiString RecordFile;      // read for the weak-first pick and the course
    AnsiString FrequencyFile;   // freq.txt
    // Called before the record is read, so that the answers on their way to it are in it.
    std::function<void()> BeforeRecordRead;
    std::function<void(const AnsiString &message)> OnNotice;

    // The mode the learner chose (课程 among them), and the focus.
    TPickMode Chosen() const { return FChosen; }
    void Choose(TPickMode mode);
    const TFocus &Focus() const { return FCourseFocus.Focus; }
    void SetFocus(const TFocus &focus) { FCourseFocus.Focus = focus; }
    TPracticeRunner &Practice() { return FRunner; }
    TPracticeKind Kind() const { return FRunner.Kind(); }

    // The scheme was replaced: what was known of the old one's lines goes.
    void SchemeChanged();
    // The scheme's record was cleared: it is read again when needed.
    void RecordCleared() { FWeakRead = false; }
    // The record as read, for the weak-first pick and the course (in place of reading it).
    void UseRecord(const TSchemeRecord &record);

    // The next thing to ask in the practice chosen: a syllable when there is no word or text to be
    // had.
    TAsked Next(const TRowMeasure &measure);
    // The syllable on the screen got a wrong key, or its answer was asked for.
    void Missed() { FPicker.Missed(); }
    // So many syllables of the item asked are typed: in a text, the place is the next one.
    void Typed(int count) { FAsked->Typed(count); }
    // The item asked was typed through; at the end of a line of a text its place is kept.
    void Done() { FAsked->Done(); }
    // An answer of this session, as the record gets it.
    void Answered(const TAttempt &answer);

    // The lines asked now, and whether one is: the course's stage is derived again from the record
    // first. The picture's marks and the status line follow.
    const std::vector<int> &AskedLines();
    bool Allows(int line) const { return FCourseFocus.Allows(line); }
    bool Narrowed() const { return FCourseFocus.Active(); }
    // The status line's part (the course's stage, the focus), the keys locked and the keys chosen.
    AnsiString StatusText() const;
    std::bitset<kKeyCount> Dimmed() const { return FCourseFocus.DimmedKeys(); }
    std::bitset<kKeyCount> Outlined() const { return FCourseFocus.OutlinedKeys(); }

    // Each line's share of the next draw (by line of the syllable list, 0 for a line not asked),
    // the largest scaled to 1, as the first draw of a session would make it.
    void Weights(std::vector<double> &weights);
    // freq.txt, read the first time something needs it; a missing or broken one is told once.
    const TFrequencyTable &Frequency();

    const TWeakTable &Weak() const { return FWeak; }
    const TCourseFocus &CourseFocus() const { return FCourseFocus; }

private:
    void Tell(const AnsiString &message);
    // Before a draw: the tables the mode needs.
    void Prepare();
    void ReadWeakTable();
    // What a source is asked with now.
    TPracticeContext Context(const TRowMeasure &measure);

    const TStringList &FSyllables;
    const TScheme &FScheme;
    TPickMode FChosen = TPickMode::Random;
    TPicker FPicker;
    TFrequencyTable FFrequency;
    bool FFrequencyRead = false;
    TWeakTable FWeak;
    bool FWeakRead = false;
    TCourseFocus FCourseFocus;
    TPracticeRunner FRunner;
    TSyllableSource FSyllableSource;
    TPromptSource *FAsked; // the source of the item asked last
};
