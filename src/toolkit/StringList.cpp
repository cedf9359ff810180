#include "toolkit/StringList.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <numeric>

namespace {

const QCollator &Collator()
{
    static const QCollator collator = [] {
        QCollator c(QLocale::system());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// Every comparison goes through sort keys, so sorting and finding can never disagree. Qt 6.4 builds
// the C locale's keys from the bare UTF-8 text whatever the case setting, so there the text is
// folded first; the locale's own compare() folds it the same way.
QCollatorSortKey SortKey(const AnsiString &text)
{
    static const bool foldFirst = Collator().locale().language() == QLocale::C;
    const QString unicode = ToUnicode(text);
    return Collator().sortKey(foldFirst ? unicode.toCaseFolded() : unicode);
}

} // namespace

const AnsiString &TStringList::operator[](int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    return FItems[size_t(index)];
}

void TStringList::LoadFromFile(const AnsiString &fileName)
{
    SetText(ReadFileBytes(fileName));
}

void TStringList::SetText(const AnsiString &bytes)
{
    FItems.clear();
    const size_t size = bytes.size();
    size_t i = 0;
    while (i < size && bytes[i] != '\0') {
        const size_t start = i;
        while (i < size && bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\0')
            ++i;
        FItems.push_back(bytes.substr(start, i - start));
        if (i < size && bytes[i] == '\r')
            ++i;
        if (i < size && bytes[i] == '\n')
            ++i;
    }
}

void TStringList::Sort()
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(FItems.size());
    for (const AnsiString &item : FItems)
        keys.push_back(SortKey(item));

    std::vector<size_t> order(FItems.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&keys](size_t a, size_t b) { return keys[a].compare(keys[b]) < 0; });

    std::vector<AnsiString> sorted;
    sorted.reserve(FItems.size());
    for (size_t i : order)
        sorted.push_back(std::move(FItems[i]));
    FItems.swap(sorted);
}

int TStringList::IndexOf(const AnsiString &text) const
{
    const QCollatorSortKey needle = SortKey(text);
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (SortKey(FItems[i]).compare(needle) == 0)
            return int(i);
    }
    return -1;
}

int AnsiCompareText(const AnsiString &a, const AnsiString &b)
{
    return SortKey(a).compare(SortKey(b));
}
