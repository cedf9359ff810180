#pragma once

#include "toolkit/Controls.h"
#include "words/Practice.h"

#include <QFont>
#include <QStaticText>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

struct TPromptFonts;

// A cell's texts, each laid out once in the font it is drawn in, and the room the cell takes:
// a keystroke repaints two cells, and laying the characters out again at each paint was most of
// its cost. Copies share the layout.
struct TPromptCellTexts
{
    int Width = 0;
    QStaticText Pinyin, Bold, Characters;
};

// The row of a word or a part of a text: each character with its syllable's pinyin over it. The
// syllable being typed stands out, those typed are greyed, and what is not typed is shown plain
// without pinyin.
class TPromptView : public TControl
{
public:
    explicit TPromptView(TForm &owner);
    ~TPromptView() override;
    const TPromptFonts &Fonts() const;
    // The face the row's characters are drawn in, whatever their script.
    const QFont &CharacterFont() const;
    void SetCells(std::vector<TPromptCell> cells);
    // The cell being typed; those before it with a syllable are typed. -1: none.
    void SetCurrent(int cell);
    int Current() const { return FCurrent; }
    const std::vector<TPromptCell> &Cells() const { return FCells; }
    // Each cell's texts in its fonts, laid out as they were first painted.
    const std::vector<TPromptCellTexts> &Texts() const { return FTexts; }
    // The room a cell takes in the row, its gap included.
    int CellWidth(const TPromptCell &cell) const;
    // The left edge of each cell shown, and the end of the last.
    const std::vector<int> &Edges() const { return FEdges; }

private:
    // Repaints the cell only: a keystroke moves the mark from one cell to the next.
    void UpdateCell(int cell);
    std::vector<TPromptCell> FCells;
    std::vector<TPromptCellTexts> FTexts;
    std::vector<int> FEdges;
    TPromptCellTexts TextsOf(const TPromptCell &cell) const;
    // The texts laid out so far: each syllable's pinyin, plain and bold (a few hundred in all),
    // and each character. A text is measured to fill the row before the row is set, and the
    // common characters come again and again.
    mutable std::unordered_map<AnsiString, std::pair<QStaticText, QStaticText>> FPinyin;
    mutable std::unordered_map<AnsiString, QStaticText> FCharacters;
    // Made at the first measure, so that syllable practice loads none of them.
    mutable std::unique_ptr<TPromptFonts> FFonts;
    int FCurrent = -1;
};
