#pragma once

#include "core/Scheme.h"
#include "progress/DayChart.h"
#include "record/Totals.h"
#include "record/Stats.h"
#include "toolkit/Graphics.h"
#include "toolkit/Text.h"

#include <map>
#include <vector>

// What the progress window shows, computed from a scheme's record as plain data: the widgets only
// draw it.

// A line of the syllable list with the code the drill asks for it under the current scheme.
struct TSyllableCode
{
    AnsiString Syllable;
    AnsiString Code; // as typed; anything but two letters cannot be drilled
    bool Whole = false; // the scheme gives it whole: it borrows no confidence from its parts
};

// A row or column head: an initial or a final, coloured by what is known of it.
struct THeader
{
    AnsiString Text; // the initial or the final; the zero-initial row has no text
    char Key = 0;    // a final's key, upper case; 0 where none is known
    TStat Stat;
    double Confidence = 0;
    bool Coloured = false; // answered at least once; an unanswered head has no colour
    TColor Fill = 0;       // when coloured
};

// One cell of the initials-by-finals grid.
struct TCell
{
    AnsiString Syllable; // empty: no such syllable
    AnsiString Code;     // upper case
    TStat Stat;
    int MedianMs = -1; // the median time of a syllable, as --stats gives it; -1 without one
    double Confidence = 0;
    TColor Fill = 0;      // unless never seen
    bool Pale = false;    // seen fewer than three times
    bool Outline = false; // never seen: a grey outline and no fill
    AnsiString Tip;       // empty for a blank cell
};

struct TGrid
{
    std::vector<THeader> Rows;             // the initials, then the syllables without one
    std::vector<THeader> Columns;          // the finals, those of one key side by side
    std::vector<std::vector<TCell>> Cells; // [row][column]
};

// A key of the heat map: the answers that expected it and how many of them missed it.
struct TKeyHeat
{
    int Answers = 0;
    int Misses = 0;
    double Share = 0; // Misses / Answers
    TColor Tint = 0;  // meaningful only when Answers > 0
};

struct TGroupCounts
{
    int Mastered = 0, Learning = 0, Weak = 0, Unseen = 0;
};

struct TWeakSyllable
{
    AnsiString Syllable;
    AnsiString Code; // upper case
    double Confidence = 0;
    TStat Stat;
};

struct TProgress
{
    TGrid Grid;
    TKeyHeat Keys[kKeyCount];    // by key slot: a = 0 to z = 25, ; = 26
    std::vector<TDayPoint> Days; // the last kChartDays, oldest first, today last
    TGroupCounts Groups;
    std::vector<TWeakSyllable> Weakest; // at most kWeakestCount, weakest first
};

constexpr int kChartDays = 30;
constexpr int kWeakestCount = 8;

// The diverging red-yellow-green scale: #d7191c at confidence 0, #fdae61 at 0.25, #ffffbf at 0.5,
// #a6d96a at 0.75 and #1a9641 at 1, blended in between.
TColor ConfidenceColor(double confidence);
// A colour washed towards white, for what is known from fewer than three answers.
TColor PaleColor(TColor color);

// The tooltip of a cell: the syllable and its code, the answers and misses, the median time of the
// syllable and half of it for a key, and the key most often pressed in place of a right one (most,
// or none).
AnsiString CellTip(const TCell &cell, const TConfusion *most);

// Everything the window shows. medians holds each syllable's median time in ms (as --stats gives
// it), dayMedians the median time per syllable by day (yyyy-mm-dd); today is the last day of the
// chart.
TProgress BuildProgress(const std::vector<TSyllableCode> &syllables, const TSchemeRecord &record,
                        const std::map<AnsiString, int> &medians,
                        const std::map<AnsiString, int> &dayMedians, const AnsiString &today);
