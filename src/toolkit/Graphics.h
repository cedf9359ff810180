#pragma once

#include "toolkit/Text.h"

#include <cstdint>
#include <memory>
#include <optional>

class QImage;
class QPainter;
class QRect;
class QWidget;

// A colour as 0xRRGGBB.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;

struct TRect
{
    int Left, Top, Right, Bottom;
};

enum TBrushStyle { bsSolid, bsClear };

enum TFontStyle : unsigned { fsBold = 1 };
using TFontStyles = unsigned;

struct TBrush
{
    TColor Color = 0xFFFFFF;
    TBrushStyle Style = bsSolid;
};

struct TFont
{
    int Size = 8; // points; the design's 96 dots per inch make 10 points 13 pixels high
    TFontStyles Style = 0;
};

// A picture loaded from a Windows bitmap file.
class TBitmap
{
public:
    TBitmap();
    ~TBitmap();
    // Raises EFOpenError when the file cannot be read and EInvalidGraphic when it is no Windows
    // bitmap, or claims a size that no key picture could sensibly have.
    void LoadFromFile(const AnsiString &fileName);
    int Width() const;
    int Height() const;
    const QImage &Image() const { return *FImage; }

private:
    std::unique_ptr<QImage> FImage;
};

// A drawing surface that keeps what is drawn on it. Each operation asks the control that shows it
// to repaint only the rectangle the operation touched.
class TCanvas
{
public:
    TCanvas(QImage &surface, QWidget *view);
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    TBrush Brush;
    TFont Font;

    // The surface's height in pixels.
    int Height() const;
    void FillRect(const TRect &rect);
    // A wash of colour over rect: alpha 0 leaves it as it was, 255 covers it.
    void Wash(const TRect &rect, TColor color, int alpha);
    // A frame of colour width pixels wide, inside rect.
    void FrameRect(const TRect &rect, TColor color, int width);
    // The bitmap at its own size, opaque, its top-left corner at (x, y).
    void Draw(int x, int y, const TBitmap &bitmap);
    // Text with its top-left corner at (x, y); with a clear brush only its letters are painted.
    void TextOut(int x, int y, const AnsiString &text);
    // Every pixel TextOut(x, y, text) may change in the current font (its cell and its letters,
    // with a margin), whether or not it lies on the surface; empty for an empty text.
    TRect TextRect(int x, int y, const AnsiString &text);

    // While one lives, the canvas draws with one painter instead of one per call: for a run of
    // calls such as a key's picture and texts. The surface must not change meanwhile.
    class TBatch
    {
    public:
        explicit TBatch(TCanvas &canvas);
        ~TBatch();
        TBatch(const TBatch &) = delete;
        TBatch &operator=(const TBatch &) = delete;

    private:
        TCanvas &FCanvas;
    };

private:
    // The font of Font's size and style with its metrics and the texts shaped in it, kept for
    // every size and style used.
    struct TTextFont;
    struct TTextFonts;
    TTextFont &TextFont();

    struct TBatchState;
    // Tells the view to show rect again, at once or at the end of the batch.
    void Touch(const QRect &rect);
    // The batch's painter, or for a call outside a batch, local, made in place.
    QPainter &Painter(std::optional<QPainter> &local);

    QImage &FSurface;
    QWidget *FView;
    std::unique_ptr<TTextFonts> FTextFonts;
    std::unique_ptr<TBatchState> FBatch;
};
