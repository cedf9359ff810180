/*
 * Serves practice prompts from a text and remembers how far the learner has got. A text is loaded
 * by the first Next that finds a table, or at once by Open; both put a fresh book into FText,
 * which Typed and Done then move along. FMoved records that there is progress, and PlaceToKeep
 * decides from it and from FPlaceKept whether a place needs writing. KeepPlace hands that place to
 * FWriter, while SavePlace first waits for FWriter and then writes directly.
 */
#include "words/TextSource.h"

#include "core/Names.h"
#include "core/Paths.h"
#include "words/TextFile.h"

#include <algorithm>
#include <memory>
#include <utility>

void TTextSource::Tell(const AnsiString &message)
{
    if (OnNotice)
        OnNotice(message);
}

void TTextSource::Load(TSettings *settings)
{
    FSettings = settings;
    FFile = settings ? settings->Read(settings::kText) : AnsiString();
    FPlaceKept = settings ? settings->Read(settings::kTextPlace) : AnsiString();
}

void TTextSource::Read(const TWordTable &table)
{
    // Set before reading, so a failed read is neither tried nor told again at the next prompt.
    FRead = true;
    FMoved = false;
    AnsiString text;
    AnsiString message;
    // With no file chosen this is false, and the shipped text then has its own place kept.
    FShippedInUse = !FFile.empty();
    if (!FFile.empty() && ReadTextFile(table, FFile, text, message)) {
        FShippedInUse = false;
    } else {
        // The message is empty when no file was chosen, so turning to the shipped text goes
        // untold.
        if (!message.empty())
            Tell(message + Ansi("\r\n改为练习程序自带的短文。"));
        AnsiString shippedMessage;
        if (!ReadTextFile(table, ProgramPaths().DataFolder + Ansi(kShippedTextFile), text,
                          shippedMessage)) {
            Tell(shippedMessage);
            text.clear();
        }
    }
    // The place kept belongs to the chosen text: the shipped one standing in starts at its start
    // and leaves the place as it is.
    FText.Reset(std::make_shared<const TTextBook>(table, std::move(text)),
                FShippedInUse ? TKeptPlace() : PlaceOf(FPlaceKept));
}

bool TTextSource::Open(const AnsiString &fileName)
{
    const TWordTable *table = Table ? Table() : nullptr;
    if (!table)
        return false;
    AnsiString text;
    AnsiString message;
    if (!ReadTextFile(*table, fileName, text, message)) {
        Tell(message);
        return false;
    }
    // The state changes only once the new text has been read; a failure above leaves the old text
    // and its place in use.
    FFile = fileName;
    FShippedInUse = false;
    FRead = true;
    FText.Reset(std::make_shared<const TTextBook>(*table, std::move(text)), TKeptPlace());
    // Counts as a move, so that SavePlace replaces the old text's place with the start of this
    // one.
    FMoved = true;
    if (FSettings)
        FSettings->Keep(settings::kText, FFile);
    SavePlace();
    return true;
}

AnsiString TTextSource::PlaceToKeep() const
{
    if (FShippedInUse || !FRead || !FMoved)
        return AnsiString();
    const AnsiString place = PlaceText(FText.Kept());
    // The start of a text never chosen needs no line in the file.
    if (place == FPlaceKept || (FPlaceKept.empty() && place == PlaceText({})))
        return AnsiString();
    return place;
}

void TTextSource::KeepPlace()
{
    const AnsiString place = PlaceToKeep();
    if (!FSettings || place.empty())
        return;
    FPlaceKept = place;
    FWriter.Keep(*FSettings, settings::kTextPlace, place);
}

void TTextSource::SavePlace()
{
    // A place on its way to the disk is written first, so it cannot land after this one.
    FWriter.Wait();
    const AnsiString place = PlaceToKeep();
    if (!FSettings || place.empty())
        return;
    FPlaceKept = place;
    FSettings->Keep(settings::kTextPlace, place);
}

TPracticeItem TTextSource::Next(const TPracticeContext &context)
{
    if (!FRead) {
        const TWordTable *table = Table ? Table() : nullptr;
        if (!table)
            return {};
        Read(*table);
    }
    TPracticeItem item = FText.Next(context.Width, context.Room, context.CodeOf);
    if (!item.Note.empty()) {
        FMoved = true;
        KeepPlace();
    }
    return item;
}

void TTextSource::Typed(int count)
{
    if (!FRead)
        return;
    // A negative count would turn into a huge size_t, so it is taken as 0.
    FText.Typed(size_t(std::max(count, 0)));
    if (count > 0)
        FMoved = true;
}

void TTextSource::Done()
{
    if (!FRead)
        return;
    FMoved = true;
    if (FText.Done())
        KeepPlace();
}
