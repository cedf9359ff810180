#pragma once

#include "pick/Picker.h"
#include "record/RecordStore.h"

#include <vector>

class TStringList;

// What the weak-first pick knows of each line of py.txt: the record's totals for the scheme, kept
// up to date with each answer of the session, so that a draw reads each line's confidence
// without looking anything up.
class TWeakTable
{
public:
    TWeakTable() = default;
    // The lines point into the table's own record.
    TWeakTable(const TWeakTable &) = delete;
    TWeakTable &operator=(const TWeakTable &) = delete;

    // The record read from the store, for the lines of syllables.
    void Reset(const TSchemeRecord &record, const TStringList &syllables);
    // One answer of this session.
    void Add(const TAttempt &answer) { FRecord.Add(answer); }
    // Confidence of the line's syllable and the draw number it was last shown at (-1 never).
    TWeakInfo Info(int line) const;
    long long Draws() const { return FRecord.Draws; }

private:
    TSchemeRecord FRecord;
    // Per line, its syllable's, initial's and final's totals: nodes of FRecord's maps, which
    // stay where they are as the maps grow.
    struct TLine
    {
        const TStat *Syllable, *Initial, *Final;
    };
    std::vector<TLine> FLines;
};
