#pragma once

#include "words/PromptSource.h"
#include "words/Words.h"

#include <functional>

// The words practice: the word table's most common words, each of whose syllables the scheme
// types with two keys.
class TWordSource : public TPromptSource
{
public:
    // The word table, read when first needed; null when it cannot be used (told by its owner).
    std::function<const TWordTable *()> Table;
    TWordPicker Picker;

    // The scheme changed: the words are chosen again by its codes.
    void SchemeChanged() { FDue = true; }
    TPracticeItem Next(const TPracticeContext &context) override;

private:
    bool FDue = true;
};
