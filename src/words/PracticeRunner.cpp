/*
 * Joins both prompt sources to one word table, lent through callbacks and read when one of them
 * first asks. Load and Choose set the kind, and Source turns it into a source or null. A failed
 * read puts the kind back to syllables from inside that callback.
 */
#include "words/PracticeRunner.h"

#include "core/Names.h"
#include "core/Paths.h"

#include <memory>

TPracticeRunner::TPracticeRunner()
{
    // The callbacks hold this runner's address, so it must stay where it was built.
    Words.Table = [this] { return Table(); };
    Text.Table = [this] { return Table(); };
    Text.OnNotice = [this](const AnsiString &message) { Tell(message); };
}

void TPracticeRunner::Tell(const AnsiString &message)
{
    if (OnNotice)
        OnNotice(message);
}

void TPracticeRunner::Load(TSettings *settings)
{
    FSettings = settings;
    FKind = PracticeKindOf(settings ? settings->Read(settings::kPractice) : AnsiString());
    Text.Load(settings);
}

void TPracticeRunner::Choose(TPracticeKind kind)
{
    FKind = kind;
    // A missing key means syllables: choosing them writes nothing.
    if (FSettings)
        FSettings->Keep(settings::kPractice, PracticeKindName(kind),
                        PracticeKindName(TPracticeKind::Syllables));
}

bool TPracticeRunner::OpenText(const AnsiString &fileName)
{
    if (!Text.Open(fileName))
        return false;
    Choose(TPracticeKind::Text);
    return true;
}

const TWordTable *TPracticeRunner::Table()
{
    if (!FTableRead) {
        // Set before the read, so that a table that failed is neither read nor told again.
        FTableRead = true;
        FTable = std::make_unique<TWordTable>();
        AnsiString message;
        if (!FTable->LoadFromFile(ProgramPaths().DataFile(kWordsFile), message)) {
            FTable.reset();
            Tell(message + Ansi("\r\n改为练习音节。"));
        }
    }
    // Reached at each call without a table, so words chosen again fall back too; nothing is
    // written to the settings here.
    if (!FTable)
        FKind = TPracticeKind::Syllables;
    return FTable.get();
}

TPromptSource *TPracticeRunner::Source()
{
    switch (FKind) {
    case TPracticeKind::Words:
        return &Words;
    case TPracticeKind::Text:
        return &Text;
    default:
        return nullptr;
    }
}
