/*
 * Picks practice words from the table, rebuilding the picker's choice when FDue is set and a table
 * is at hand.
 */
#include "words/WordSource.h"

#include <map>

TPracticeItem TWordSource::Next(const TPracticeContext &context)
{
    const TWordTable *table = Table ? Table() : nullptr;
    if (!table)
        return {};
    if (FDue) {
        FDue = false;
        // Maps each answerable syllable to its line; emplace keeps the first line of a repeated
        // syllable, and a syllable not found gives -1.
        std::map<AnsiString, int> lines;
        for (int line : *context.Answerable)
            lines.emplace((*context.Syllables)[line], line);
        Picker.Reset(*table, [&lines](const AnsiString &syllable) {
            const auto found = lines.find(syllable);
            return found == lines.end() ? -1 : found->second;
        });
    }
    const int word = Picker.Pick(context.Mode, context.Draw, int(context.Answerable->size()));
    return word < 0 ? TPracticeItem() : WordItem(Picker.Word(size_t(word)), context.CodeOf);
}
