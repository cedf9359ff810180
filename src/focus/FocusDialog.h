#pragma once

#include "core/Scheme.h"
#include "pick/Focus.h"
#include "toolkit/Text.h"

#include <optional>
#include <utility>
#include <vector>

class TForm;
class TTrainer;

// What the focus dialog (专项练习…) is opened on, gathered by the trainer window.
struct TFocusRequest
{
    TForm *Owner = nullptr;
    const TSchemeTables *Tables = nullptr; // the scheme loaded: what it puts on each key
    // The syllables the scheme answers with two keys, each with its code.
    std::vector<std::pair<AnsiString, AnsiString>> Syllables;
    TFocus Focus; // the keys chosen so far
};

// Lets the learner choose the keys and the parts to drill; those chosen (none: no focus), or nothing when
// the dialog was cancelled.
std::optional<TFocus> ChooseFocus(const TFocusRequest &request);
// The dialog on the trainer's scheme, the syllables it asks and the focus in use.
std::optional<TFocus> ChooseFocus(TForm &owner, TTrainer &trainer);
