#include "SyllableRow.h"

#include <algorithm>

void TSyllableRow::Show(const TView &view)
{
    const bool row = view.Kind != TPracticeKind::Syllables;
    if (view.PromptId == FPrompt && row == FRow && view.Syllable == FText &&
        view.Character == FCharacterText && view.CharacterOnly == FCharacterOnly)
        return;
    FPrompt = view.PromptId;
    FRow = row;
    FText = view.Syllable;
    FCharacterText = view.Character;
    FCharacterOnly = view.CharacterOnly;
    FSyllable.SetVisible(!row && (view.Character.empty() || !view.CharacterOnly));
    FCharacter.SetVisible(!row && !view.Character.empty());
    if (row) {
        FHint.SetBounds(152, 76, FHint.Width(), FHint.Height());
        return;
    }
    FSyllable.SetCaption(view.Syllable);
    FCharacter.SetCaption(view.Character);
    // The character right of the syllable, or in its place when alone, and the hint where the
    // design puts it, or right of both when they are wider than it leaves room for (zhuang).
    const int left = 24, hintLeft = 140, gap = 6;
    int right = left;
    if (FSyllable.Visible())
        right = FSyllable.Left() + FSyllable.Width() + gap;
    if (FCharacter.Visible()) {
        FCharacter.SetLeft(FSyllable.Visible() ? right + gap : left);
        right = FCharacter.Left() + FCharacter.Width() + gap;
    }
    FHint.SetBounds(std::max(hintLeft, right), 36, FHint.Width(), FHint.Height());
}
