#include "toolkit/StringList.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <numeric>
#include <unordered_map>

// A text's place in the order: the locale's collation first, then, among texts the collation
// finds alike, their case-folded text. So two texts are equal only when they differ in letter case
// alone: the collation also lets full-width and ASCII letters, or a text with and without control
// characters, pass as alike.
struct TSortKey
{
    QCollatorSortKey Collation;
    QString Folded;

    int compare(const TSortKey &other) const
    {
        const int order = Collation.compare(other.Collation);
        return order != 0 ? order : Folded.compare(other.Folded);
    }
};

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
TSortKey SortKey(const AnsiString &text)
{
    static const bool foldFirst = Collator().locale().language() == QLocale::C;
    const QString unicode = ToUnicode(text);
    QString folded = unicode.toCaseFolded();
    return {Collator().sortKey(foldFirst ? folded : unicode), std::move(folded)};
}

bool KeyLess(const TSortKey &a, const TSortKey &b)
{
    return a.compare(b) < 0;
}

// A drill looks up the same few parts again and again; beyond this many different texts the
// searches are no longer remembered.
constexpr size_t kMaxRemembered = 4096;

} // namespace

struct TStringList::TIndex
{
    std::vector<TSortKey> Keys; // of each item, at its index
    // The item indices in key order, equal keys by index; empty while the items are in key order.
    std::vector<int> Order;
    // The texts searched for so far, each with its result.
    mutable std::unordered_map<AnsiString, int> Found;
};

TStringList::TStringList() = default;

TStringList::~TStringList() = default;

TStringList::TStringList(const TStringList &other) : FItems(other.FItems) {}

TStringList::TStringList(TStringList &&other) noexcept = default;

TStringList &TStringList::operator=(const TStringList &other)
{
    if (this != &other) {
        FItems = other.FItems;
        FIndex.reset();
    }
    return *this;
}

TStringList &TStringList::operator=(TStringList &&other) noexcept = default;

void TStringList::Add(const AnsiString &item)
{
    FItems.push_back(item);
    FIndex.reset();
}

void TStringList::Clear()
{
    FItems.clear();
    FIndex.reset();
}

const AnsiString &TStringList::operator[](int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    return FItems[size_t(index)];
}

void TStringList::LoadFromFile(const AnsiString &fileName)
{
    SetText(TextOfFile(ReadFileBytes(fileName)));
}

void TStringList::SetText(const AnsiString &bytes)
{
    FItems.clear();
    FIndex.reset();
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
    auto index = std::make_unique<TIndex>();
    std::vector<TSortKey> keys;
    keys.reserve(FItems.size());
    for (const AnsiString &item : FItems)
        keys.push_back(SortKey(item));

    std::vector<size_t> order(FItems.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&keys](size_t a, size_t b) { return KeyLess(keys[a], keys[b]); });

    std::vector<AnsiString> sorted;
    sorted.reserve(FItems.size());
    index->Keys.reserve(FItems.size());
    for (size_t i : order) {
        sorted.push_back(std::move(FItems[i]));
        index->Keys.push_back(std::move(keys[i]));
    }
    FItems.swap(sorted);
    FIndex = std::move(index);
}

const TStringList::TIndex &TStringList::Index() const
{
    if (FIndex)
        return *FIndex;
    auto index = std::make_unique<TIndex>();
    index->Keys.reserve(FItems.size());
    for (const AnsiString &item : FItems)
        index->Keys.push_back(SortKey(item));
    if (!std::is_sorted(index->Keys.begin(), index->Keys.end(), KeyLess)) {
        const std::vector<TSortKey> &keys = index->Keys;
        index->Order.resize(FItems.size());
        std::iota(index->Order.begin(), index->Order.end(), 0);
        std::sort(index->Order.begin(), index->Order.end(), [&keys](int a, int b) {
            const int order = keys[size_t(a)].compare(keys[size_t(b)]);
            return order < 0 || (order == 0 && a < b);
        });
    }
    FIndex = std::move(index);
    return *FIndex;
}

// A binary search for the first of the equal keys; with equal keys in index order, that is the
// first equal item.
int TStringList::IndexOf(const AnsiString &text) const
{
    const TIndex &index = Index();
    const auto known = index.Found.find(text);
    if (known != index.Found.end())
        return known->second;

    const TSortKey needle = SortKey(text);
    const std::vector<TSortKey> &keys = index.Keys;
    int found = -1;
    if (index.Order.empty()) {
        const auto at = std::lower_bound(keys.begin(), keys.end(), needle, KeyLess);
        if (at != keys.end() && at->compare(needle) == 0)
            found = int(at - keys.begin());
    } else {
        const auto at = std::lower_bound(
            index.Order.begin(), index.Order.end(), needle,
            [&keys](int item, const TSortKey &key) { return KeyLess(keys[size_t(item)], key); });
        if (at != index.Order.end() && keys[size_t(*at)].compare(needle) == 0)
            found = *at;
    }
    if (index.Found.size() < kMaxRemembered)
        index.Found.emplace(text, found);
    return found;
}

int AnsiCompareText(const AnsiString &a, const AnsiString &b)
{
    return SortKey(a).compare(SortKey(b));
}
