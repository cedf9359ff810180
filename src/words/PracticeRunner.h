#pragma once

#include "toolkit/IniFile.h"
#include "toolkit/StringList.h"
#include "toolkit/Text.h"
#include "words/Practice.h"
#include "words/SettingWriter.h"

#include <functional>
#include <memory>
#include <vector>

// The shipped text, in the data folder: practised while the learner has chosen none, or when the
// chosen one cannot be read.
constexpr char kShippedTextFile[] = "短文.txt";

// What the practice asks of the window: the syllables and their codes, and the prompt row's room.
struct TPracticeContext
{
    const TStringList *Syllables = nullptr; // py.txt
    const std::vector<int> *Answerable = nullptr;
    // The two-key code of a syllable in the loaded scheme; empty when it has none.
    std::function<AnsiString(const AnsiString &syllable)> CodeOf;
    std::function<int(const TPromptCell &cell)> Width;
    int Room = 0;
};

// The practice of words and of a text: which one the learner chose, the word table and the text,
// read when first needed, and where in the text they are, kept in the settings.
class TPracticeRunner
{
public:
    TWordPicker Words;
    // What the learner is to be told: a word table or a text that cannot be used.
    std::function<void(const AnsiString &message)> OnNotice;

    TPracticeKind Kind() const { return FKind; }
    // The kind kept in the settings file; reads nothing else.
    void Load(const TIniFile &settings);
    // The learner chose kind: saved when it differs from the file.
    void Choose(TPracticeKind kind, TIniFile *settings);
    // The learner chose a text file: its name is saved and it is practised from its start. A text
    // that cannot be used is told, and the one in use stays.
    bool OpenText(const AnsiString &fileName, TIniFile *settings);
    // The scheme changed: the words are chosen again by its codes.
    void SchemeChanged() { FWordsDue = true; }

    // The next word or part of the text; an item without a prompt when the words or the text
    // cannot be had (told once: a broken word table ends the practice in syllables).
    TPracticeItem Next(TPickMode mode, long long draw, const TPracticeContext &context,
                       TIniFile *settings);
    // So many syllables of the item asked are typed: in a text, the place is the next one.
    void Typed(int count);
    // The item asked was typed through; at the end of a line of the text, the place is kept.
    void Done(TIniFile *settings);
    // Keeps the place in the text in the settings without waiting for the disk: at the end of each
    // line, whenever a text starts over, and when the window loses the keys. A crash loses at most
    // the line being typed.
    void KeepPlace(TIniFile *settings);
    // Keeps the place and waits until it is written: at close. A failed write is raised.
    void SavePlace(TIniFile *settings);
    // Returns when the place last kept is written.
    void WaitForPlace() { FWriter.Wait(); }

private:
    void Tell(const AnsiString &message);
    bool ReadTable();
    // The place to keep now, or empty when there is none to write.
    AnsiString PlaceToKeep() const;
    // The chosen text, or the shipped one when none is chosen or it cannot be used (told).
    void ReadText();

    TPracticeKind FKind = TPracticeKind::Syllables;
    AnsiString FTextFile;         // the chosen text, as the settings keep it; empty: none
    bool FShippedInUse = false;   // the shipped text stands in for a chosen one
    std::unique_ptr<TWordTable> FTable;
    bool FTableRead = false;
    bool FWordsDue = true;
    bool FTextRead = false;
    TTextPractice FText;
    AnsiString FPlaceKept; // the place as the settings file has it
    bool FMoved = false;   // the place moved since the text was read
    TSettingWriter FWriter;
};
