#pragma once

#include "pick/Picker.h"
#include "words/PromptSource.h"

#include <functional>
#include <utility>
#include <vector>

// The syllables practice: one syllable at a time, drawn by the picker among the lines asked.
class TSyllableSource : public TPromptSource
{
public:
    // The picker and the lines asked (never empty) are the asker's.
    TSyllableSource(TPicker &picker, std::function<const std::vector<int> &()> lines)
        : FPicker(picker), FLines(std::move(lines))
    {}

    TPracticeItem Next(const TPracticeContext &context) override;

private:
    TPicker &FPicker;
    std::function<const std::vector<int> &()> FLines;
};
