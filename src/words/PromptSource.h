#pragma once

#include "pick/Pick.h"
#include "toolkit/StringList.h"
#include "toolkit/Text.h"
#include "words/Practice.h"

#include <functional>
#include <vector>

// What a prompt is asked with: the syllables and their codes, the draw, and the prompt row's room.
struct TPracticeContext
{
    const TStringList *Syllables = nullptr; // py.txt
    const std::vector<int> *Answerable = nullptr;
    // The two-key code of a syllable in the loaded scheme; empty when it has none.
    std::function<AnsiString(const AnsiString &syllable)> CodeOf;
    std::function<int(const TPromptCell &cell)> Width;
    int Room = 0;
    TPickMode Mode = TPickMode::Random; // as it draws
    long long Draw = 0;                 // the draw's number, for the weak-first weights
};

// Where the prompts of one practice come from: single syllables, words, or a text.
class TPromptSource
{
public:
    virtual ~TPromptSource() = default;
    // The next item; one without a prompt when the source has none to give (it tells why).
    virtual TPracticeItem Next(const TPracticeContext &context) = 0;
    // So many syllables of the item asked are typed.
    virtual void Typed(int /*count*/) {}
    // The item asked was typed through.
    virtual void Done() {}
};
