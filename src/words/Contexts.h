#pragma once

#include "words/Words.h"

// Readings in context: a polyphonic character the cut leaves standing alone takes its most
// weighted reading, which its neighbours often contradict (还 reads huan in 没还我, 地 reads de
// after 慢慢). A small table of rules, each a character or word, the reading it takes and the
// context that calls for it, reads such pieces again.

// One rule. Every condition it gives must hold; the first rule of a text that holds wins.
struct TContextRule
{
    const char *Text;          // UTF-8, the piece's whole text
    const char *Reading;       // the syllables it then reads
    const char *Before = "";   // "没|未": the Chinese text right before ends with one of them
    const char *After = "";    // the Chinese text right after starts with one of them
    const char *BeforeTag = ""; // "a|d": the piece before has a part of speech starting so
    const char *AfterTag = "";  // the same for the piece after
    bool AtEnd = false;         // nothing Chinese follows in the line (a mark, the line's end)
    bool Doubled = false;       // the text before ends with a doubled word: 慢慢, 认认真真, 一步一步
};

// The rules the program reads texts by.
const std::vector<TContextRule> &ContextRules();

// The index in ContextRules of the rule that holds for line's piece i, or -1 when none does.
int ContextRuleOf(const TTextLine &line, size_t i);

// The reading a rule without conditions gives text wherever it stands, from table; nullptr when
// no such rule names text or the table lacks its reading.
const TWordEntry *ReadingAnywhere(const TWordTable &table, const AnsiString &text);

// Reads line's pieces again by the rules, each reading taken from table (a rule whose reading the
// table lacks changes nothing).
void ReadInContext(const TWordTable &table, TTextLine &line);
