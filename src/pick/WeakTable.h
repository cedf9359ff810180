#pragma once

#include "pick/Picker.h"
#include "record/Totals.h"

#include <map>
#include <utility>
#include <vector>

class TStringList;

// What the weak-first pick knows of each line of py.txt: the record's totals of its syllable,
// initial and final under the scheme, kept up to date with each answer of the session. The totals
// stand in one array in the order of the lines, so that a draw reads them in one pass.
class TWeakTable
{
public:
    // The record read from the store, for the lines of syllables; wholeSyllables are those the
    // scheme gives whole, which borrow no confidence from their parts.
    void Reset(const TSchemeRecord &record, const TStringList &syllables,
               const TStringList &wholeSyllables);
    // One answer of this session, counted by the store's own rule (Totals.h).
    void Add(const TAttempt &answer);
    // Confidence of the line's syllable, the draw number it was last shown at (-1 never), and
    // whether it was answered and is weak.
    TWeakInfo Info(int line) const;
    long long Draws() const { return FDraws; }
    // The highest stage of the course reached under the scheme.
    int CourseStage() const { return FCourseStage; }

private:
    // The place in FStats of an item, added with the record's totals or zero ones.
    int Place(TItemKind kind, const AnsiString &item, const TSchemeRecord &record);

    std::vector<TStat> FStats;
    struct TLine
    {
        int Syllable, Initial, Final; // places in FStats
        bool Whole;
    };
    std::vector<TLine> FLines;
    std::map<std::pair<int, AnsiString>, int> FPlaces; // by kind and item
    long long FDraws = 0;
    int FCourseStage = 0;
};
