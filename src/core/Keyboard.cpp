#include "core/Keyboard.h"

#include "core/DataLimits.h"
#include "core/Paths.h"

#include <algorithm>

namespace {

// Rectangles of the picture, right and bottom edges excluded.
void Unite(TRect &a, const TRect &b)
{
    if (b.Left >= b.Right || b.Top >= b.Bottom)
        return;
    a = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
         std::max(a.Bottom, b.Bottom)};
}

bool Inside(const TRect &a, const TRect &b)
{
    return a.Left >= b.Left && a.Top >= b.Top && a.Right <= b.Right && a.Bottom <= b.Bottom;
}

// A locked key lies under a grey wash that dulls its face and its texts; a chosen one has a thin
// dark blue frame.
constexpr TColor kWashColour = 0xB4B4B4;
constexpr int kWashAlpha = 150;
constexpr TColor kOutlineColour = 0x1F4E9F;
constexpr int kOutlineWidth = 2;

bool Meet(const TRect &a, const TRect &b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

} // namespace

TKB::TKB(TCanvas &canvas, const TSchemeTables &tables, const AnsiString &folder)
    : FTop(0), FLeft(0), FKeyWidth(70), FKeyHeight(70), FGap(4), FHighlighted(-1),
      FSemicolonKey(false), FCanvas(canvas), FTables(tables)
{
    // A face far larger than a key's is no face of this program: refused before it is read.
    for (const char *face : {kNormalFaceFile, kLitFaceFile})
        CheckDataFileSize(folder + face, kKeyFaceLimit);
    FNormalBitmap.LoadFromFile(folder + kNormalFaceFile);
    FHighlightBitmap.LoadFromFile(folder + kLitFaceFile);
    FCanvas.Brush.Style = bsClear;
    LayoutKeys();
    DrawAll();
}

void TKB::LayoutKeys()
{
    static const char *const kRows[] = {"QWERTYUIOP", "ASDFGHJKL;", "ZXCVBNM"};
    static const int kRowShift[] = {0, 30, 60};
    for (int r = 0; r < 3; ++r) {
        for (int n = 0; kRows[r][n]; ++n) {
            TKeyInfo &info = FKeyInfo[KeySlotOf(kRows[r][n])];
            info.Top = FTop + r * (FKeyHeight + FGap);
            info.Left = FLeft + kRowShift[r] + n * (FKeyWidth + FGap);
        }
    }
    for (int i = 0; i < kKeyCount; ++i) {
        FKeyInfo[i].Letter = KeyLetter(i);
        FKeyInfo[i].Parts.Clear();
    }
    const TStringList &parts = FTables.Parts;
    const TStringList &keys = FTables.PartKeys;
    for (int i = 0; i < keys.Count(); ++i) {
        const int slot = KeySlotOf(keys[i]);
        if (slot >= 0) // a part on no key stays off the keyboard
            FKeyInfo[slot].Parts.Add(parts[i]);
    }
    FSemicolonKey = UsesSemicolonKey(FTables);
    // The keys' texts changed: each is drawn anew when asked, and what it reaches found anew.
    std::fill(std::begin(FShows), std::end(FShows), TLook());
    for (auto &stays : FStays)
        std::fill(std::begin(stays), std::end(stays), -1);
}

void TKB::DrawKey(int slot, int state, bool label)
{
    if (slot < 0 || slot >= kKeyCount || (slot == kSemicolonSlot && !FSemicolonKey))
        return;
    FHighlighted = state != 0 ? slot : -1;
    if (FBatchDepth > 0)
        FNoted.push_back({slot, {state, label}});
    else
        PaintKey(slot, {state, label});
}

template <typename TUse> void TKB::EachText(int slot, TLook look, TUse use)
{
    const TKeyInfo &info = FKeyInfo[slot];
    TCanvas &canvas = FCanvas;
    canvas.Font.Size = 10;
    if (look.State == 1)
        canvas.Font.Style = fsBold;
    if (look.Label)
        use(info.Left + 50, info.Top + 5, FTables.Labels[slot]);
    use(info.Left + 5, info.Top + 5, AnsiString(1, info.Letter));
    canvas.Font.Style = 0;
    // The column goes down the picture; what starts a row or more below its end cannot show.
    for (int k = 0; k < info.Parts.Count() && info.Top + 16 * k < canvas.Height(); ++k)
        use(info.Left + 20, info.Top + 16 + 16 * k, info.Parts[k]);
}

void TKB::PaintKey(int slot, TLook look)
{
    FShows[slot] = look;
    const TKeyInfo &info = FKeyInfo[slot];
    TCanvas &canvas = FCanvas;
    {
        const TCanvas::TBatch batch(canvas);
        canvas.Draw(info.Left, info.Top, look.State == 0 ? FNormalBitmap : FHighlightBitmap);
        EachText(slot, look, [&canvas](int x, int y, const AnsiString &text) {
            canvas.TextOut(x, y, text);
        });
        // Both marks stay on the face, so what a key reaches is the same with them.
        const TRect face = Face(slot);
        if (FDimmed[size_t(slot)])
            canvas.Wash(face, kWashColour, kWashAlpha);
        if (FOutlined[size_t(slot)])
            canvas.FrameRect(face, kOutlineColour, kOutlineWidth);
    }
    // The key's face is its own again; what reached past it lies on others' faces now.
    FCrossed[slot] = false;
    if (StaysOnFace(slot, look))
        return;
    const TRect reach = Reach(slot, look);
    for (int other = 0; other < kKeyCount; ++other)
        if (other != slot && Meet(reach, Face(other)))
            FCrossed[other] = true;
}

TRect TKB::Face(int slot) const
{
    const TKeyInfo &info = FKeyInfo[slot];
    return {info.Left, info.Top, info.Left + FNormalBitmap.Width(),
            info.Top + FNormalBitmap.Height()};
}

TRect TKB::Reach(int slot, TLook look)
{
    const TKeyInfo &info = FKeyInfo[slot];
    TCanvas &canvas = FCanvas;
    const TFont font = canvas.Font;
    TRect reach = Face(slot);
    if (look.State != 0) { // the other face may be larger
        reach.Right = std::max(reach.Right, info.Left + FHighlightBitmap.Width());
        reach.Bottom = std::max(reach.Bottom, info.Top + FHighlightBitmap.Height());
    }
    EachText(slot, look, [&](int x, int y, const AnsiString &text) {
        Unite(reach, canvas.TextRect(x, y, text));
    });
    canvas.Font = font;
    // Nothing is drawn below the picture's end.
    reach.Bottom = std::min(reach.Bottom, canvas.Height());
    return reach;
}

bool TKB::StaysOnFace(int slot, TLook look)
{
    // The drill's looks are found once per layout; any other is found each time.
    const int known = look.State == 0 && !look.Label ? 0
                      : look.State == 1              ? 1 + int(look.Label)
                                                     : -1;
    if (known >= 0 && FStays[slot][known] >= 0)
        return FStays[slot][known] == 1;
    TRect face = Face(slot);
    face.Bottom = std::min(face.Bottom, FCanvas.Height());
    bool stays = Inside(Reach(slot, look), face);
    for (int other = 0; stays && other < kKeyCount; ++other)
        stays = other == slot || !Meet(Face(slot), Face(other));
    if (known >= 0)
        FStays[slot][known] = stays ? 1 : 0;
    return stays;
}

TKB::TBatch::~TBatch()
{
    if (--FKB.FBatchDepth > 0)
        return;
    std::vector<std::pair<int, TLook>> noted;
    noted.swap(FKB.FNoted);
    // Drawing each key once, as it was asked last, leaves what drawing every call in turn leaves
    // when no key drawn reaches past its face: then a key's pixels are its last drawing, over
    // whatever another key left on it before.
    const bool apart = std::all_of(noted.begin(), noted.end(), [this](const auto &n) {
        return FKB.StaysOnFace(n.first, n.second);
    });
    if (!apart) {
        for (const auto &[slot, look] : noted)
            FKB.PaintKey(slot, look);
        return;
    }
    for (size_t i = 0; i < noted.size(); ++i) {
        const auto &[slot, look] = noted[i];
        const bool askedLater = std::any_of(noted.begin() + long(i) + 1, noted.end(),
                                            [slot = slot](const auto &n) { return n.first == slot; });
        if (!askedLater && (!(FKB.FShows[slot] == look) || FKB.FCrossed[slot]))
            FKB.PaintKey(slot, look);
    }
}

void TKB::Unhighlight()
{
    if (FHighlighted != -1)
        DrawKey(FHighlighted, 0, false);
}

void TKB::SetMarks(const std::bitset<kKeyCount> &dimmed, const std::bitset<kKeyCount> &outlined)
{
    const std::bitset<kKeyCount> changed = (dimmed ^ FDimmed) | (outlined ^ FOutlined);
    FDimmed = dimmed;
    FOutlined = outlined;
    for (int slot = 0; slot < kKeyCount; ++slot) {
        if (!changed[size_t(slot)] || (slot == kSemicolonSlot && !FSemicolonKey))
            continue;
        const TLook look = FShows[slot].State >= 0 ? FShows[slot] : TLook{0, false};
        FShows[slot] = TLook(); // drawn again even where the look is the same
        const bool noted = std::any_of(FNoted.begin(), FNoted.end(),
                                       [slot](const auto &n) { return n.first == slot; });
        if (FBatchDepth == 0)
            PaintKey(slot, look);
        else if (!noted)
            FNoted.push_back({slot, look});
    }
}

void TKB::DrawAll()
{
    for (int slot = 0; slot < kKeyCount; ++slot)
        DrawKey(slot, 0, false);
    FLitKey = FAlsoLit = -1;
    FLitLabel = false;
}

void TKB::ShowLit(int key, bool label, int also)
{
    if (key == FLitKey && label == FLitLabel && also == FAlsoLit)
        return;
    const TBatch batch(*this);
    for (const int old : {FAlsoLit, FLitKey})
        if (old >= 0 && old != key && old != also)
            DrawKey(old, 0, false);
    if (also >= 0)
        DrawKey(also, 1, false);
    if (key >= 0)
        DrawKey(key, 1, label);
    FLitKey = key;
    FLitLabel = label;
    FAlsoLit = also;
}
