#include "toolkit/Graphics.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegion>
#include <QTextLayout>
#include <QWidget>

#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

std::uint32_t LittleEndian(const AnsiString &bytes, size_t at, size_t size)
{
    std::uint32_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// A key picture is a few dozen pixels wide; these bounds only keep a hostile header from making
// the decoder allocate what a real one never needs.
constexpr std::int64_t kMaxSide = 16384;
constexpr std::int64_t kMaxPixels = 16 * 1024 * 1024;
// The largest file such a picture can fill: 32 bits a pixel, with room for headers and palette.
constexpr size_t kMaxFileSize = kMaxPixels * 4 + 64 * 1024;

// Checks what the file's headers claim before any decoder trusts them: the signature, a known
// header form, a sane size and, for uncompressed pictures, pixel rows that the file really holds.
bool PlausibleBitmap(const AnsiString &bytes)
{
    constexpr size_t kFileHeader = 14;
    if (bytes.size() < kFileHeader + 12 || bytes.compare(0, 2, "BM") != 0)
        return false;
    const std::uint32_t infoSize = LittleEndian(bytes, kFileHeader, 4);
    std::int64_t width, height, bitCount, compression = 0;
    if (infoSize == 12) {
        width = LittleEndian(bytes, kFileHeader + 4, 2);
        height = LittleEndian(bytes, kFileHeader + 6, 2);
        bitCount = LittleEndian(bytes, kFileHeader + 10, 2);
    } else if (infoSize >= 40 && infoSize <= 124 && bytes.size() >= kFileHeader + infoSize) {
        width = std::int32_t(LittleEndian(bytes, kFileHeader + 4, 4));
        height = std::int32_t(LittleEndian(bytes, kFileHeader + 8, 4));
        bitCount = LittleEndian(bytes, kFileHeader + 14, 2);
        compression = LittleEndian(bytes, kFileHeader + 16, 4);
    } else {
        return false;
    }
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels)
        return false;
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (uncompressed) {
        const std::int64_t rowBytes = (width * bitCount + 31) / 32 * 4;
        const std::int64_t pixelStart = LittleEndian(bytes, 10, 4);
        if (pixelStart + rowBytes * height > std::int64_t(bytes.size()))
            return false;
    }
    return true;
}

QRect ToQRect(const TRect &r)
{
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

// Every pixel a text may change: its cell and its letters' ink, which glyphs of a fallback font,
// or bold ones, may take a little past the cell.
QRect Touched(const QRect &cell, const QRect &ink)
{
    return cell.united(ink).adjusted(-2, -2, 2, 2);
}

} // namespace

TBitmap::TBitmap() : FImage(std::make_unique<QImage>()) {}

TBitmap::~TBitmap() = default;

void TBitmap::LoadFromFile(const AnsiString &fileName)
{
    const AnsiString bytes = ReadFileBytes(fileName, kMaxFileSize);
    if (bytes.size() > kMaxFileSize || !PlausibleBitmap(bytes))
        throw EInvalidGraphic();
    // Qt's own BMP reader, without asking every image plugin whether it knows the format better.
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image))
        throw EInvalidGraphic();
    *FImage = image.convertToFormat(QImage::Format_RGB32);
}

int TBitmap::Width() const
{
    return FImage->width();
}

int TBitmap::Height() const
{
    return FImage->height();
}

// A text laid out once in a font: its glyphs, advance and ink, drawn again without new shaping.
struct TShapedText
{
    QList<QGlyphRun> Runs; // positioned for the baseline at y = Baseline
    qreal Baseline;
    int Advance;
    QRect Ink; // relative to the baseline's left end
};

struct TCanvas::TTextFont
{
    explicit TTextFont(const TFont &font)
        : Font(Make(font)), Metrics(Font), Height(Metrics.height()), Ascent(Metrics.ascent())
    {}
    static QFont Make(const TFont &font)
    {
        QFont made(QStringLiteral("Tahoma"));
        made.setPixelSize((font.Size * 96 + 36) / 72);
        made.setBold(font.Style & fsBold);
        return made;
    }

    const TShapedText &Shaped(const AnsiString &text)
    {
        const auto known = Texts.find(text);
        if (known != Texts.end())
            return known->second;
        // Keys show a few dozen texts; a stream of new ones only makes the store start afresh.
        if (Texts.size() >= 1024)
            Texts.clear();
        const QString unicode = ToUnicode(text);
        QTextLayout layout(unicode, Font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // The line's advance is the one QFontMetrics would find by laying the text out again.
        TShapedText shaped{layout.glyphRuns(), line.ascent(), qRound(line.horizontalAdvance()),
                           Metrics.boundingRect(unicode)};
        return Texts.emplace(text, std::move(shaped)).first->second;
    }

    QFont Font;
    QFontMetrics Metrics;
    int Height;
    int Ascent;
    std::unordered_map<AnsiString, TShapedText> Texts;
};

struct TCanvas::TTextFonts
{
    std::map<std::pair<int, TFontStyles>, std::unique_ptr<TTextFont>> Fonts;
    // The one used last, as a key's texts come in runs of one font.
    TTextFont *Last = nullptr;
    std::pair<int, TFontStyles> LastKey;
};

TCanvas::TCanvas(QImage &surface, QWidget *view) : FSurface(surface), FView(view) {}

TCanvas::~TCanvas() = default;

TCanvas::TTextFont &TCanvas::TextFont()
{
    if (!FTextFonts)
        FTextFonts = std::make_unique<TTextFonts>();
    TTextFonts &fonts = *FTextFonts;
    const auto key = std::make_pair(Font.Size, Font.Style);
    if (!fonts.Last || fonts.LastKey != key) {
        auto known = fonts.Fonts.find(key);
        if (known == fonts.Fonts.end())
            known = fonts.Fonts.emplace(key, std::make_unique<TTextFont>(Font)).first;
        fonts.Last = known->second.get();
        fonts.LastKey = key;
    }
    return *fonts.Last;
}

int TCanvas::Height() const
{
    return FSurface.height();
}

// A batch's one painter, and what it drew on: the view is told of that once, at the end, as each
// update costs the view's bookkeeping.
struct TCanvas::TBatchState
{
    explicit TBatchState(QImage &surface) : Painter(&surface) {}
    QPainter Painter;
    QRegion Touched;
};

TCanvas::TBatch::TBatch(TCanvas &canvas) : FCanvas(canvas)
{
    if (!FCanvas.FBatch)
        FCanvas.FBatch = std::make_unique<TBatchState>(FCanvas.FSurface);
}

TCanvas::TBatch::~TBatch()
{
    const QRegion touched = FCanvas.FBatch->Touched;
    FCanvas.FBatch.reset();
    if (!touched.isEmpty())
        FCanvas.FView->update(touched);
}

void TCanvas::Touch(const QRect &rect)
{
    // A view that is not shown has nothing to show again.
    if (!FView || !FView->isVisible())
        return;
    if (FBatch)
        FBatch->Touched += rect;
    else
        FView->update(rect);
}

QPainter &TCanvas::Painter(std::optional<QPainter> &local)
{
    if (FBatch)
        return FBatch->Painter;
    return local.emplace(&FSurface);
}

void TCanvas::FillRect(const TRect &rect)
{
    if (Brush.Style == bsClear)
        return;
    std::optional<QPainter> local;
    QPainter &painter = Painter(local);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(ToQRect(rect), QColor::fromRgb(Brush.Color));
    Touch(ToQRect(rect));
}

void TCanvas::Wash(const TRect &rect, TColor color, int alpha)
{
    std::optional<QPainter> local;
    QPainter &painter = Painter(local);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QColor wash = QColor::fromRgb(color);
    wash.setAlpha(alpha);
    painter.fillRect(ToQRect(rect), wash);
    Touch(ToQRect(rect));
}

void TCanvas::FrameRect(const TRect &rect, TColor color, int width)
{
    std::optional<QPainter> local;
    QPainter &painter = Painter(local);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect outer = ToQRect(rect);
    const QColor colour = QColor::fromRgb(color);
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), width), colour);
    painter.fillRect(QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width), colour);
    painter.fillRect(QRect(outer.left(), outer.top(), width, outer.height()), colour);
    painter.fillRect(QRect(outer.right() - width + 1, outer.top(), width, outer.height()), colour);
    Touch(outer);
}

void TCanvas::Draw(int x, int y, const TBitmap &bitmap)
{
    std::optional<QPainter> local;
    QPainter &painter = Painter(local);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPoint(x, y), bitmap.Image());
    Touch(QRect(x, y, bitmap.Width(), bitmap.Height()));
}

void TCanvas::TextOut(int x, int y, const AnsiString &text)
{
    if (text.empty())
        return;
    TTextFont &font = TextFont();
    // Glyphs stay well within a line's height of their cell, so a text a line or more above or
    // below the surface cannot touch it.
    if (y >= FSurface.height() + font.Height || y + 2 * font.Height <= 0)
        return;
    const TShapedText &shaped = font.Shaped(text);
    const QRect cell(x, y, shaped.Advance, font.Height);
    const int baseline = y + font.Ascent;

    std::optional<QPainter> local;
    QPainter &painter = Painter(local);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (Brush.Style == bsSolid)
        painter.fillRect(cell, QColor::fromRgb(Brush.Color));
    painter.setPen(QColor::fromRgb(clBlack));
    for (const QGlyphRun &run : shaped.Runs)
        painter.drawGlyphRun(QPointF(x, baseline - shaped.Baseline), run);
    Touch(Touched(cell, shaped.Ink.translated(x, baseline)));
}

TRect TCanvas::TextRect(int x, int y, const AnsiString &text)
{
    if (text.empty())
        return {x, y, x, y};
    TTextFont &font = TextFont();
    const TShapedText &shaped = font.Shaped(text);
    const QRect touched = Touched(QRect(x, y, shaped.Advance, font.Height),
                                  shaped.Ink.translated(x, y + font.Ascent));
    return {touched.left(), touched.top(), touched.right() + 1, touched.bottom() + 1};
}
