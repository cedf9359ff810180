#pragma once

#include "toolkit/Text.h"

#include <memory>
#include <vector>

// An ordered list of byte strings: unsorted unless sorted, duplicates allowed.
class TStringList
{
public:
    TStringList();
    ~TStringList();
    TStringList(const TStringList &other);
    TStringList(TStringList &&other) noexcept;
    TStringList &operator=(const TStringList &other);
    TStringList &operator=(TStringList &&other) noexcept;

    int Count() const { return int(FItems.size()); }
    // Raises EListError 列表下标越界（<index>） outside 0 to Count() - 1.
    const AnsiString &operator[](int index) const;
    void Add(const AnsiString &item);
    void Clear();

    // Replaces the content with the file's lines (see SetText), a file in UTF-8 converted first
    // (see TextOfFile); raises EFOpenError.
    void LoadFromFile(const AnsiString &fileName);
    // Replaces the content with the lines of raw bytes: a line ends at CR, LF or NUL; after it one
    // CR and then one LF are skipped; a NUL ends the text; empty lines stay; a last line without a
    // line end counts, and a final line end adds no empty line. No byte-order mark handling.
    void SetText(const AnsiString &bytes);

    // Ascending, by the user locale's collation with letter case ignored; in every locale, two
    // texts count as equal only when they differ in letter case alone.
    void Sort();
    // The first index whose item equals text under the comparison Sort uses, or -1.
    int IndexOf(const AnsiString &text) const;

private:
    // The items' sort keys in their order, made by Sort or the first search and kept until the
    // items change.
    struct TIndex;
    const TIndex &Index() const;

    std::vector<AnsiString> FItems;
    mutable std::unique_ptr<TIndex> FIndex;
};

// The comparison of Sort and IndexOf: < 0, 0 or > 0.
int AnsiCompareText(const AnsiString &a, const AnsiString &b);
