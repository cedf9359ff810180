/*
 * Turns the picker's draw into a prompt of one syllable with its code.
 */
#include "session/SyllableSource.h"

TPracticeItem TSyllableSource::Next(const TPracticeContext &context)
{
    const std::vector<int> &lines = FLines();
    const AnsiString &syllable = (*context.Syllables)[lines[size_t(FPicker.Pick(lines))]];
    TPracticeItem item;
    item.Prompt = {{syllable, context.CodeOf(syllable)}};
    return item;
}
