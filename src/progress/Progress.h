#pragma once

#include "toolkit/Text.h"

#include <functional>
#include <utility>
#include <vector>

class TForm;
class TKB;
class TRecorder;
class TStringList;
class TTrainer;

// What the progress window is opened on, gathered by the trainer window.
struct TProgressRequest
{
    TForm *Owner = nullptr;
    AnsiString Scheme;
    AnsiString RecordFile;
    std::vector<std::pair<AnsiString, AnsiString>> Syllables; // each syllable and its code
    const TStringList *WholeSyllables = nullptr; // those the scheme gives whole, when known
    const TKB *Keys = nullptr;     // the keyboard picture's keys and faces, when drawn
    TRecorder *Recorder = nullptr; // where the answers go, asked for the store at each use
    std::function<void()> Cleared; // the scheme's record was cleared
    AnsiString Course; // the course's keys and the way to the next; "" outside the course
};

// Opens the progress window on the request, or refreshes and raises the one already open.
void ShowProgress(const TProgressRequest &request);
// Opens it on the trainer's scheme, record and course, the keys as the picture draws them.
void ShowProgress(TForm &owner, TTrainer &trainer, const TKB *keys);
