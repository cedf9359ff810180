#include "words/TextBook.h"

#include <algorithm>

namespace {

// The lines kept cut: the part shown, those it passes over and the next few.
constexpr size_t kKeptLines = 8;

} // namespace

TTextBook::TTextBook(const TWordTable &table, AnsiString text)
    : FTable(&table), FText(std::move(text))
{
    for (size_t start = 0; start < FText.size(); start = NextStart(FText.find_first_of("\r\n", start))) {
        if (FLines % kStep == 0)
            FMarks.push_back(std::uint32_t(start));
        ++FLines;
    }
}

size_t TTextBook::NextStart(size_t end) const
{
    if (end == AnsiString::npos)
        return FText.size();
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
        start = NextStart(FText.find_first_of("\r\n", start));
    FLastLine = line;
    FLastStart = start;
    const size_t end = FText.find_first_of("\r\n", start);
    return {start, end == AnsiString::npos ? FText.size() : end};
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
