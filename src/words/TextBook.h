#pragma once

#include "toolkit/Text.h"
#include "words/Words.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A text held once in memory, its lines cut into words only when asked for: a long text opens at
// once, and only the lines shown and the few after them are ever cut. Lines end as ReadText ends
// them (CR LF, LF or CR; a line end at the very end starts no line); a line longer than kLongLine
// bytes goes on as lines of its own, where Chinese meets what is not (so each is cut as the whole
// would be), lest a text of one long line be cut whole.
class TTextBook
{
public:
    TTextBook() = default;
    // The text (program text) and the table that reads it, which must outlive the book.
    TTextBook(const TWordTable &table, AnsiString text);

    size_t Lines() const { return FLines; }
    bool Empty() const { return FLines == 0; }
    // The text of a line, without its line end.
    AnsiString Text(size_t line) const;
    // Whether a line holds no byte of a Chinese character (nothing to type in it), without
    // cutting it.
    bool Plain(size_t line) const;
    // The first line from line on that holds more than blanks (ASCII's), or Lines(): a run of
    // blank lines is passed in one sweep of its bytes.
    size_t SkipBlank(size_t line) const;
    // A line cut as ReadLine cuts it; the last few asked for are kept.
    std::shared_ptr<const TTextLine> Line(size_t line) const;

    static constexpr size_t kLongLine = 16384;

private:
    // Where a line starts and ends in the text.
    std::pair<size_t, size_t> Span(size_t line) const;
    size_t LineEnd(size_t start) const;
    size_t NextStart(size_t start) const;
    // Where a long line from start to end goes on as a line of its own.
    size_t SplitPoint(size_t start, size_t end) const;

    const TWordTable *FTable = nullptr;
    AnsiString FText;
    size_t FLines = 0;
    // The start of every kStep-th line: a text of short lines needs no number for each.
    static constexpr size_t kStep = 64;
    std::vector<std::uint32_t> FMarks;
    std::vector<std::uint32_t> FSplits; // where a long line goes on, in order
    // The last line found, where the next is most often sought.
    mutable size_t FLastLine = 0, FLastStart = 0;
    mutable std::vector<std::pair<size_t, std::shared_ptr<const TTextLine>>> FCut;
};
