#pragma once

#include "toolkit/Controls.h"
#include "words/Practice.h"

#include <vector>

// The row of a word or a part of a text: each character with its syllable's pinyin over it. The
// syllable being typed stands out, those typed are greyed, and what is not typed is shown plain
// without pinyin.
class TPromptView : public TControl
{
public:
    explicit TPromptView(TForm &owner);
    void SetCells(std::vector<TPromptCell> cells);
    // The cell being typed; those before it with a syllable are typed. -1: none.
    void SetCurrent(int cell);
    int Current() const { return FCurrent; }
    const std::vector<TPromptCell> &Cells() const { return FCells; }
    // The room a cell takes in the row, its gap included.
    int CellWidth(const TPromptCell &cell) const;

private:
    std::vector<TPromptCell> FCells;
    int FCurrent = -1;
};
