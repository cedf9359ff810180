#pragma once

#include "core/Settings.h"
#include "toolkit/Text.h"
#include "words/PromptSource.h"
#include "words/SettingWriter.h"
#include "words/Words.h"

#include <functional>

// The shipped text, in the data folder: practised while the learner has chosen none, or when the
// chosen one cannot be read.
constexpr char kShippedTextFile[] = "短文.txt";

// The text practice: the text chosen (or the shipped one), read when first needed, typed on from
// where the learner left it, the place kept in the settings.
class TTextSource : public TPromptSource
{
public:
    // The word table that reads the text; null when it cannot be used (told by its owner).
    std::function<const TWordTable *()> Table;
    // What the learner is to be told: a text that cannot be used.
    std::function<void(const AnsiString &message)> OnNotice;

    // The text chosen and the place in it, as the settings file keeps them. The settings (which
    // may be null) outlive the source.
    void Load(TSettings *settings);
    // Where the place is kept from now on; null: nowhere.
    void SetSettings(TSettings *settings) { FSettings = settings; }
    // The learner chose a text file: its name is kept and it is practised from its start. A text
    // that cannot be used is told, and the one in use stays.
    bool Open(const AnsiString &fileName);
    // The text chosen, as the settings keep it; empty while none is.
    const AnsiString &File() const { return FFile; }

    TPracticeItem Next(const TPracticeContext &context) override;
    void Typed(int count) override;
    // At the end of a line of the text, the place is kept.
    void Done() override;

    // Keeps the place in the text in the settings without waiting for the disk: at the end of each
    // line, whenever a text starts over, and when the window loses the keys. A crash loses at most
    // the line being typed.
    void KeepPlace();
    // Keeps the place and waits until it is written: at close. A failed write is raised.
    void SavePlace();
    // Returns when the place last kept is written.
    void WaitForPlace() { FWriter.Wait(); }

private:
    void Tell(const AnsiString &message);
    // The place to keep now, or empty when there is none to write.
    AnsiString PlaceToKeep() const;
    // The chosen text, or the shipped one when none is chosen or it cannot be used (told).
    void Read(const TWordTable &table);

    TSettings *FSettings = nullptr;
    AnsiString FFile;           // the chosen text, as the settings keep it; empty: none
    bool FShippedInUse = false; // the shipped text stands in for a chosen one
    bool FRead = false;
    TTextPractice FText;
    AnsiString FPlaceKept; // the place as the settings file has it
    bool FMoved = false;   // the place moved since the text was read
    TSettingWriter FWriter;
};
