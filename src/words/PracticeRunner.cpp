#include "words/PracticeRunner.h"

#include "core/Names.h"
#include "core/Paths.h"
#include "words/TextFile.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace {

const AnsiString kSection = Ansi(settings::kSection);

// Writes key when the file holds another value, so a choice never changed is never written.
void Keep(TIniFile *settings, const char *key, const AnsiString &value)
{
    if (settings && settings->ReadString(kSection, Ansi(key), "\n") != value)
        settings->WriteString(kSection, Ansi(key), value);
}

AnsiString ShippedText()
{
    return ProgramPaths().DataFolder + Ansi(kShippedTextFile);
}

} // namespace

void TPracticeRunner::Tell(const AnsiString &message)
{
    if (OnNotice)
        OnNotice(message);
}

void TPracticeRunner::Load(const TIniFile &settings)
{
    FKind = PracticeKindOf(settings.ReadString(kSection, Ansi(settings::kPractice), ""));
    FTextFile = settings.ReadString(kSection, Ansi(settings::kText), "");
    FPlaceKept = settings.ReadString(kSection, Ansi(settings::kTextPlace), "");
}

void TPracticeRunner::Choose(TPracticeKind kind, TIniFile *settings)
{
    FKind = kind;
    if (settings &&
        PracticeKindOf(settings->ReadString(kSection, Ansi(settings::kPractice), "")) != kind)
        settings->WriteString(kSection, Ansi(settings::kPractice), PracticeKindName(kind));
}

bool TPracticeRunner::ReadTable()
{
    if (!FTableRead) {
        FTableRead = true;
        FTable = std::make_unique<TWordTable>();
        AnsiString message;
        if (!FTable->LoadFromFile(ProgramPaths().DataFile(kWordsFile), message)) {
            FTable.reset();
            Tell(message + Ansi("\r\n改为练习音节。"));
        }
    }
    return FTable != nullptr;
}

void TPracticeRunner::ReadText()
{
    FTextRead = true;
    FMoved = false;
    AnsiString text;
    AnsiString message;
    FShippedInUse = !FTextFile.empty();
    if (!FTextFile.empty() && ReadTextFile(*FTable, FTextFile, text, message)) {
        FShippedInUse = false;
    } else {
        if (!message.empty())
            Tell(message + Ansi("\r\n改为练习程序自带的短文。"));
        AnsiString shippedMessage;
        if (!ReadTextFile(*FTable, ShippedText(), text, shippedMessage)) {
            Tell(shippedMessage);
            text.clear();
        }
    }
    // The place kept belongs to the chosen text: the shipped one standing in starts at its start
    // and leaves the place as it is.
    FText.Reset(std::make_shared<const TTextBook>(*FTable, std::move(text)),
                FShippedInUse ? TKeptPlace() : PlaceOf(FPlaceKept));
}

bool TPracticeRunner::OpenText(const AnsiString &fileName, TIniFile *settings)
{
    if (!ReadTable())
        return false;
    AnsiString text;
    AnsiString message;
    if (!ReadTextFile(*FTable, fileName, text, message)) {
        Tell(message);
        return false;
    }
    FTextFile = fileName;
    FShippedInUse = false;
    FTextRead = true;
    FText.Reset(std::make_shared<const TTextBook>(*FTable, std::move(text)), TKeptPlace());
    FMoved = true;
    Keep(settings, settings::kText, FTextFile);
    SavePlace(settings);
    return true;
}

AnsiString TPracticeRunner::PlaceToKeep() const
{
    if (FShippedInUse || !FTextRead || !FMoved)
        return AnsiString();
    const AnsiString place = PlaceText(FText.Kept());
    // The start of a text never chosen needs no line in the file.
    if (place == FPlaceKept || (FPlaceKept.empty() && place == PlaceText({})))
        return AnsiString();
    return place;
}

void TPracticeRunner::KeepPlace(TIniFile *settings)
{
    const AnsiString place = PlaceToKeep();
    if (!settings || place.empty())
        return;
    FPlaceKept = place;
    FWriter.Write(*settings, kSection, Ansi(settings::kTextPlace), place);
}

void TPracticeRunner::SavePlace(TIniFile *settings)
{
    // A place on its way to the disk is written first, so it cannot land after this one.
    FWriter.Wait();
    const AnsiString place = PlaceToKeep();
    if (place.empty())
        return;
    FPlaceKept = place;
    Keep(settings, settings::kTextPlace, place);
}

TPracticeItem TPracticeRunner::Next(TPickMode mode, long long draw, const TPracticeContext &context,
                                    TIniFile *settings)
{
    if (FKind == TPracticeKind::Syllables)
        return {};
    if (!ReadTable()) {
        FKind = TPracticeKind::Syllables;
        return {};
    }
    if (FKind == TPracticeKind::Words) {
        if (FWordsDue) {
            FWordsDue = false;
            std::map<AnsiString, int> lines;
            for (int line : *context.Answerable)
                lines.emplace((*context.Syllables)[line], line);
            Words.Reset(*FTable, [&lines](const AnsiString &syllable) {
                const auto found = lines.find(syllable);
                return found == lines.end() ? -1 : found->second;
            });
        }
        const int word = Words.Pick(mode, draw, int(context.Answerable->size()));
        return word < 0 ? TPracticeItem() : WordItem(Words.Word(size_t(word)), context.CodeOf);
    }
    if (!FTextRead)
        ReadText();
    TPracticeItem item = FText.Next(context.Width, context.Room, context.CodeOf);
    if (!item.Note.empty()) {
        FMoved = true;
        KeepPlace(settings);
    }
    return item;
}

void TPracticeRunner::Typed(int count)
{
    if (FKind != TPracticeKind::Text || !FTextRead)
        return;
    FText.Typed(size_t(std::max(count, 0)));
    if (count > 0)
        FMoved = true;
}

void TPracticeRunner::Done(TIniFile *settings)
{
    if (FKind != TPracticeKind::Text || !FTextRead)
        return;
    FMoved = true;
    if (FText.Done())
        KeepPlace(settings);
}
