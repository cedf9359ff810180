#pragma once

#include "core/Scheme.h"
#include "toolkit/Graphics.h"
#include "toolkit/StringList.h"
#include "toolkit/Text.h"

#include <bitset>
#include <utility>
#include <vector>

// One key of the keyboard picture.
struct TKeyInfo
{
    int Top = 0;
    int Left = 0;
    char Letter = 0;   // its capital letter, or ";"
    TStringList Parts; // what the scheme puts on it, in the order of the scheme's parts
};

// The 26 letter keys in QWERTY rows, and the ; key right of L when the scheme puts anything on it,
// drawn on a canvas from a scheme's tables. Keys are named by their slot (see KeySlotOf).
class TKB
{
public:
    // Loads the key faces key0.bmp and key1.bmp from folder, lays the keys out from the tables and
    // draws them all on the canvas. The canvas and the tables' lists are the caller's and outlive
    // the view.
    TKB(TCanvas &canvas, const TSchemeTables &tables, const AnsiString &folder);
    TKB(const TKB &) = delete;
    TKB &operator=(const TKB &) = delete;

    void LayoutKeys();
    // State 0 is normal, 1 highlighted. A slot that names no key drawn here draws nothing.
    void DrawKey(int slot, int state, bool label);
    void Unhighlight();
    void DrawAll();
    // Lights key, with its label or not, and also beside it without (-1: none); the keys lit
    // before go back to normal. A key that shows so already is not drawn again.
    void ShowLit(int key, bool label, int also);
    // Keys drawn dimmed (a wash over the face: locked in the course) and keys outlined (chosen
    // for a focused drill); the keys whose marks change are drawn again as they were.
    void SetMarks(const std::bitset<kKeyCount> &dimmed, const std::bitset<kKeyCount> &outlined);
    bool Dimmed(int slot) const { return FDimmed[size_t(slot)]; }
    bool Outlined(int slot) const { return FOutlined[size_t(slot)]; }

    // While one lives, DrawKey only notes what it is asked. When the outermost ends, each key
    // noted is drawn once, as it was asked last, unless it shows that already with nothing of
    // another key on it: the picture drawing every call in turn leaves, without a keystroke's
    // back-and-forth. Where a key noted reaches past its face, the order matters, and the calls
    // are drawn in turn.
    class TBatch
    {
    public:
        explicit TBatch(TKB &kb) : FKB(kb) { ++FKB.FBatchDepth; }
        ~TBatch();
        TBatch(const TBatch &) = delete;
        TBatch &operator=(const TBatch &) = delete;

    private:
        TKB &FKB;
    };

    int FTop;
    int FLeft;
    int FKeyWidth;
    int FKeyHeight;
    int FGap;
    int FHighlighted;             // the highlighted key's slot, or -1
    bool FSemicolonKey;           // whether the ; key is drawn
    TKeyInfo FKeyInfo[kKeyCount]; // by key slot
    TBitmap FNormalBitmap;        // "key0.bmp"
    TBitmap FHighlightBitmap;     // "key1.bmp"

private:
    // How a key is drawn: its state and whether its label is on it.
    struct TLook
    {
        int State = -1; // -1: not known
        bool Label = false;
        bool operator==(const TLook &other) const
        {
            return State == other.State && Label == other.Label;
        }
    };
    // Calls use(x, y, text) for each text of the key in the look, with the canvas's font set
    // for it: the label (when shown) and the letter, bold on a lit key, then the parts.
    template <typename TUse> void EachText(int slot, TLook look, TUse use);
    void PaintKey(int slot, TLook look);
    // The key's face on the picture, and every pixel drawing it in the look may change.
    TRect Face(int slot) const;
    TRect Reach(int slot, TLook look);
    // Whether drawing the key in the look changes nothing outside its face, so that no other
    // key's pixels depend on when it is drawn.
    bool StaysOnFace(int slot, TLook look);

    TCanvas &FCanvas;
    const TSchemeTables FTables;
    // StaysOnFace of each key in the looks the drill draws (normal, lit, lit with its label):
    // 1 yes, 0 no, -1 not known since the layout.
    signed char FStays[kKeyCount][3] = {};
    TLook FShows[kKeyCount];        // how each key was drawn last
    bool FCrossed[kKeyCount] = {};  // another key drew onto its face since it was drawn
    int FBatchDepth = 0;
    std::vector<std::pair<int, TLook>> FNoted; // by slot, in the order asked
    std::bitset<kKeyCount> FDimmed, FOutlined;
    int FLitKey = -1, FAlsoLit = -1; // as ShowLit left them
    bool FLitLabel = false;
};
