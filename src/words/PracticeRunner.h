#pragma once

#include "core/Settings.h"
#include "toolkit/Text.h"
#include "words/Practice.h"
#include "words/PromptSource.h"
#include "words/TextSource.h"
#include "words/Words.h"
#include "words/WordSource.h"

#include <functional>
#include <memory>

// The practice of words and of a text: which one the learner chose, the word table both read
// (read when first needed), and their prompt sources.
class TPracticeRunner
{
public:
    TPracticeRunner();

    TWordSource Words;
    TTextSource Text;
    // What the learner is to be told: a word table or a text that cannot be used.
    std::function<void(const AnsiString &message)> OnNotice;

    TPracticeKind Kind() const { return FKind; }
    // The kind and the text kept in the settings file (which may be null, and outlives the
    // runner); reads nothing else.
    void Load(TSettings *settings);
    // Where choices and the place in the text are kept from now on; null: nowhere.
    void SetSettings(TSettings *settings)
    {
        FSettings = settings;
        Text.SetSettings(settings);
    }
    // The learner chose kind: kept when it differs from the file.
    void Choose(TPracticeKind kind);
    // The learner chose a text file: the text is practised from now on, from its start. A text
    // that cannot be used is told, and the practice stays as it was.
    bool OpenText(const AnsiString &fileName);
    // The scheme changed: the words are chosen again by its codes.
    void SchemeChanged() { Words.SchemeChanged(); }

    // The source of the kind chosen; null for syllables. Its item has no prompt when the words or
    // the text cannot be had (told once: a broken word table ends the practice in syllables).
    TPromptSource *Source();

private:
    void Tell(const AnsiString &message);
    // The word table, or null (told once) when it cannot be used: the practice is syllables then.
    const TWordTable *Table();

    TSettings *FSettings = nullptr;
    TPracticeKind FKind = TPracticeKind::Syllables;
    std::unique_ptr<TWordTable> FTable;
    bool FTableRead = false;
};
