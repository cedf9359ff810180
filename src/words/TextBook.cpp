#include "words/TextBook.h"

#include <algorithm>

namespace {

// The lines kept cut: the part shown, those it passes over and the next few.
constexpr size_t kKeptLines = 8;

} // namespace

TTextBook::TTextBook(const TWordTable &table, AnsiString text)
    : FTable(&table), FText(std::move(text))
{
    const size_t size = FText.size();
    size_t start = 0;
    while (start < size) {
        if (FLines % kStep == 0)
            FMarks.push_back(std::uint32_t(start));
        ++FLines;
        // A line end is sought only as far as a long line would go on: a text of one line is not
        // swept to its end for each of its lines.
        const size_t reach = std::min(size, start + 2 * kLongLine + 8);
        size_t end = start;
        while (end < reach && FText[end] != '\r' && FText[end] != '\n')
            ++end;
        if (end - start > kLongLine) {
            const size_t split = SplitPoint(start, end);
            if (split < end) {
                FSplits.push_back(std::uint32_t(split));
                start = split;
                continue;
            }
        }
        start = end + (end + 1 < size && FText[end] == '\r' && FText[end + 1] == '\n' ? 2 : 1);
    }
}

size_t TTextBook::SplitPoint(size_t start, size_t end) const
{
    // Where a run of Chinese characters meets what is not Chinese, each side is cut alike as one
    // line or as two; a run longer than the room to look in is cut where the room ends.
    size_t at = start;
    while (at < end && at - start < kLongLine)
        at += CharLength(FText, at);
    bool before = false, first = true;
    for (; at < end && at - start < 2 * kLongLine;) {
        const size_t length = CharLength(FText, at);
        const bool chinese = length > 1 && IsChineseCharacter(FText, at, length);
        if (!first && chinese != before)
            return at;
        before = chinese;
        first = false;
        at += length;
    }
    return std::min(at, end);
}

size_t TTextBook::LineEnd(size_t start) const
{
    // Sought no further than where a long line goes on: a text of one line is not swept to its
    // end for each of its lines.
    const auto split = std::upper_bound(FSplits.begin(), FSplits.end(), std::uint32_t(start));
    const size_t limit = split != FSplits.end() ? *split : FText.size();
    return size_t(std::find_if(FText.begin() + std::ptrdiff_t(start),
                               FText.begin() + std::ptrdiff_t(limit),
                               [](char c) { return c == '\r' || c == '\n'; }) -
                  FText.begin());
}

size_t TTextBook::NextStart(size_t start) const
{
    const size_t end = LineEnd(start);
    if (end >= FText.size() || (FText[end] != '\r' && FText[end] != '\n'))
        return end; // the end, or a long line going on
    return end + (FText.compare(end, 2, "\r\n") == 0 ? 2 : 1);
}

std::pair<size_t, size_t> TTextBook::Span(size_t line) const
{
    size_t at = line / kStep * kStep, start = FMarks[line / kStep];
    if (FLastLine <= line && FLastLine > at) {
        at = FLastLine;
        start = FLastStart;
    }
    for (; at < line; ++at)
        start = NextStart(start);
    FLastLine = line;
    FLastStart = start;
    return {start, LineEnd(start)};
}

AnsiString TTextBook::Text(size_t line) const
{
    const auto [start, end] = Span(line);
    return FText.substr(start, end - start);
}

bool TTextBook::Plain(size_t line) const
{
    const auto [start, end] = Span(line);
    return std::all_of(FText.begin() + std::ptrdiff_t(start), FText.begin() + std::ptrdiff_t(end),
                       [](char c) { return static_cast<unsigned char>(c) < 0x81; });
}

size_t TTextBook::SkipBlank(size_t line) const
{
    if (line >= FLines)
        return FLines;
    if (!FSplits.empty())
        return line; // lines are counted by their ends below, and a long line has more
    size_t at = Span(line).first, lineStart = at;
    for (; at < FText.size(); ++at) {
        const char c = FText[at];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && at + 1 < FText.size() && FText[at + 1] == '\n')
                ++at;
            ++line;
            lineStart = at + 1;
        } else if (c != ' ' && c != '\t' && c != '\v' && c != '\f') {
            break;
        }
    }
    if (at >= FText.size() || line >= FLines)
        return FLines;
    FLastLine = line;
    FLastStart = lineStart;
    return line;
}

std::shared_ptr<const TTextLine> TTextBook::Line(size_t line) const
{
    const auto kept = std::find_if(FCut.begin(), FCut.end(),
                                   [line](const auto &cut) { return cut.first == line; });
    if (kept != FCut.end())
        return kept->second;
    auto cut = std::make_shared<const TTextLine>(ReadLine(*FTable, Text(line)));
    if (FCut.size() >= kKeptLines)
        FCut.erase(FCut.begin());
    FCut.emplace_back(line, cut);
    return cut;
}
