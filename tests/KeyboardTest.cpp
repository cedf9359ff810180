/*
 * Drives the on-screen keyboard of a running window and checks its picture pixel by pixel. The
 * fixture writes a syllable list, a scheme and two key pictures into a folder, starts the window
 * on them, and hands the tests the live surface, the key table and the canvas. A typical test
 * copies the surface, makes a few drawing calls, then compares the result with the copy or with a
 * picture painted by Qt. Window, view, canvas and surface are shared state, so tests repaint or
 * redraw before they compare. The remaining tests need no window: they check key slots and the
 * loading of hand-built bitmap files.
 */
#include "Fixture.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Graphics.h"
#include "toolkit/StringList.h"
#include "toolkit/Text.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QObject>
#include <QPainter>
#include <QPaintEvent>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Plain key faces, light enough that only text is dark on them.
const QColor kNormalFace(0xC8, 0xE6, 0xFF);
const QColor kHighlightFace(0xFF, 0xD8, 0x70);

AnsiString BmpOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    // The length is passed because a bitmap holds zero bytes, at which a plain C string would end.
    return AnsiString(bytes.constData(), size_t(bytes.size()));
}

// A key face of one colour, written by Qt as a Windows bitmap.
AnsiString Face(const QColor &colour)
{
    QImage image(70, 70, QImage::Format_RGB32);
    image.fill(colour);
    return BmpOf(image);
}

// Lowest byte first, cut to the given size: 54 in 4 bytes gives 36 00 00 00 in hex. A negative
// number cast to unsigned comes out in two's complement, so a height of -2 gives FE FF FF FF.
AnsiString LittleEndian(std::uint32_t value, int size)
{
    AnsiString bytes;
    for (int i = 0; i < size; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A bitmap file with a BITMAPINFOHEADER claiming what the arguments say, followed by pixels.
AnsiString HandMadeBmp(std::int32_t width, std::int32_t height, int bitCount,
                       std::uint32_t compression, const AnsiString &pixels)
{
    // The fields must keep this order and these widths, since they add up to the 40 bytes the
    // first one states: nine fields of 4 bytes and two of 2. Width and height are written as
    // given, whatever the amount of pixel data, which lets a caller claim a picture larger than
    // its file.
    const AnsiString info = LittleEndian(40, 4) + LittleEndian(std::uint32_t(width), 4) +
                            LittleEndian(std::uint32_t(height), 4) + LittleEndian(1, 2) +
                            LittleEndian(std::uint32_t(bitCount), 2) +
                            LittleEndian(compression, 4) +
                            LittleEndian(std::uint32_t(pixels.size()), 4) + LittleEndian(2835, 4) +
                            LittleEndian(2835, 4) + LittleEndian(0, 4) + LittleEndian(0, 4);
    // The total counts the bytes really present, not those the header claims: the 3 x 2 picture
    // with 24 bytes of pixels gives 14 + 40 + 24 = 78. The pixels begin at 54, straight after the
    // two headers.
    return "BM" + LittleEndian(std::uint32_t(14 + 40 + pixels.size()), 4) + LittleEndian(0, 4) +
           LittleEndian(54, 4) + info + pixels;
}

// The limit separates black text from both faces: qGray gives about 223 for the normal face and
// 213 for the highlighted one. The lighter edge pixels of smoothed letters may fall on the other
// side, so callers ask for a minimum of dark pixels rather than an exact number.
bool IsDark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

int DarkPixels(const QImage &image, const QRect &area)
{
    // Clipping lets callers pass an area that reaches past the picture. If nothing of it lies
    // inside, the empty rectangle has its bottom above its top, the loops do not run and the count
    // is 0.
    const QRect inside = area.intersected(image.rect());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += IsDark(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// The smallest rectangle holding every pixel where the two pictures differ; empty when none.
QRect DiffBounds(const QImage &a, const QImage &b)
{
    // Starts as a null rectangle, which a union ignores, so the first differing pixel sets the
    // bounds alone. The loops run over the size of the first picture; the second must be at least
    // as large.
    QRect bounds;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Unlike DarkPixels this does not clip, so the area has to lie inside the image. An empty area
// counts as being of the colour.
bool AllOf(const QImage &image, const QRect &area, const QColor &colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != colour)
                return false;
    return true;
}

// Records the regions the picture control is asked to paint.
class TPaintRecorder : public QObject
{
public:
    // Grows by union for as long as the filter is installed. A test therefore lets earlier paint
    // events run out before installing it and removes it before reading the result.
    QRegion Painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The type has to be tested before the cast, as the filter sees events of many kinds.
        if (event->type() == QEvent::Paint)
            Painted |= static_cast<QPaintEvent *>(event)->region();
        // False passes the event on, so the watched control still paints itself.
        return false;
    }
};

} // namespace

// The bytes just outside the letter ranges matter most: @ and [ enclose the capitals, ` and { the
// small letters. Plain subtraction would turn both '[' - 'A' and '{' - 'a' into 26, one past Z.
// "zh" gives 25 because the first byte decides, and bytes from 0x80 up must not become slots where
// char is signed.
TEST(KeySlotOf, GivesTheLettersPlaceInTheAlphabetWhateverItsCase)
{
    const struct
    {
        AnsiString text;
        int slot;
    } cases[] = {
        {"A", 0},
        {"a", 0},
        {"q", 16},
        {"Q", 16},
        {"M", 12},
        {"z", 25},
        {"zh", 25},
        {";", kSemicolonSlot},
        {"[", -1},
        {"{", -1},
        {"0", -1},
        {"@", -1},
        {"`", -1},
        {"\x80", -1},
        {"\xff", -1},
        {Ansi("中"), -1},
        {Ansi("秋天"), -1},
        {"", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeySlotOf(c.text), c.slot) << '"' << c.text << '"';
}

// Start has to run before the other helpers, because they reach the view, its canvas and its
// surface through the form. Layout may then replace the view, after which KeyRect and FaceOf read
// the positions of the new one.
class TKeyboardTest : public TWindowTest
{
protected:
    // Starts the window on a scheme of the test's own and the syllable qiu, whose first key Q the
    // drill highlights; the key faces are plain colours.
    void Start(const AnsiString &scheme, const QColor &normal = kNormalFace,
               const QColor &highlight = kHighlightFace)
    {
        // The files must be in place before StartWindow, which loads them. A list of one syllable
        // leaves the drill no choice, so the key lit at start is known.
        folder.Write("py.txt", "qiu\r\n");
        folder.Write("双拼方案/鹤氏双拼.txt", scheme);
        folder.Write("key0.bmp", Face(normal));
        folder.Write("key1.bmp", Face(highlight));
        StartWindow();
        // A fatal assertion only leaves this method, not the test that called it; callers wrap
        // Start in ASSERT_NO_FATAL_FAILURE so that they stop too. The message is built on failure
        // alone, so front() is not reached with an empty list.
        ASSERT_TRUE(seam.Errors.empty()) << seam.Errors.front();
        ASSERT_NE(form->KB, nullptr);
    }

    // Puts the parts on the keys anew, as if the scheme had held them in this order: a view of the
    // window's picture over tables of the test's own, the labels as loaded.
    void Layout(const std::vector<std::pair<AnsiString, AnsiString>> &table)
    {
        // Begins from an empty scheme, so that a second Layout in the same test does not add to
        // the parts of the first.
        own = TScheme();
        std::copy(std::begin(form->Trainer.Scheme().Labels), std::end(form->Trainer.Scheme().Labels),
                  own.Labels);
        // The two lists run in parallel: entry i of PartKeys is the key code of entry i of Parts,
        // so both must grow together. Order and duplicates are kept as given.
        for (const auto &[part, key] : table) {
            own.Parts.Add(part);
            own.PartKeys.Add(key);
        }
        form->KB = std::make_unique<TKB>(form->img1.Canvas(), own.Tables(), folder.Path());
    }
    // A member rather than a local of Layout, because the view goes on reading it after Layout
    // returns: one test sets own.Labels[12] afterwards and expects DrawKey to write that label.
    TScheme own;

    // Refers to the live picture, which changes with each drawing call. A test that needs an
    // earlier state must take a copy() first.
    const QImage &Surface() const { return *form->img1.Surface(); }

    // The size is fixed at 70 x 70 while the position comes from the view. For S this gives (104,
    // 74) to (173, 143), as right() and bottom() of a QRect name the last pixel inside.
    QRect KeyRect(int key) const
    {
        return QRect(form->KB->FKeyInfo[key].Left, form->KB->FKeyInfo[key].Top, 70, 70);
    }

    // The colour of the face at a spot of the key that no text reaches.
    QColor FaceOf(int key) const
    {
        // Column 1 lies left of the letter, which starts 5 pixels in, and of the parts, which
        // start 20 in; row 68 is the last but one of a 70-pixel key.
        return PixelAt(form->KB->FKeyInfo[key].Left + 1, form->KB->FKeyInfo[key].Top + 68);
    }

    // Paints over an area through the canvas, leaving its settings as the view expects them.
    void Paint(const QRect &area, const QColor &colour)
    {
        TCanvas &canvas = form->img1.Canvas();
        canvas.Brush.Style = bsSolid;
        // The mask drops the alpha byte that rgb() puts on top, leaving the plain 24-bit colour.
        canvas.Brush.Color = colour.rgb() & 0xFFFFFF;
        // FillRect takes the right and bottom edges as exclusive, QRect as inclusive, hence the +
        // 1: a key at 0 with right() 69 is filled up to, but without, 70.
        canvas.FillRect({area.left(), area.top(), area.right() + 1, area.bottom() + 1});
        // Left solid, the brush would fill a box behind each text drawn later.
        canvas.Brush.Style = bsClear;
    }
};

// The step of 74 is the key's 70 pixels and the gap of 4. The rows begin at 0, 30 and 60, so J,
// seventh in its row, stands at 30 + 6 * 74 = 474, and M at 60 + 6 * 74 = 504.
TEST_F(TKeyboardTest, KeysStandInThreeQwertyRowsOnA74PixelGrid)
{
    ASSERT_NO_FATAL_FAILURE(Start("iu=q\r\n"));
    EXPECT_EQ(form->KB->FTop, 0);
    EXPECT_EQ(form->KB->FLeft, 0);
    EXPECT_EQ(form->KB->FKeyWidth, 70);
    EXPECT_EQ(form->KB->FKeyHeight, 70);
    EXPECT_EQ(form->KB->FGap, 4);

    const struct
    {
        int number;
        char letter;
        int left, top;
    } keys[] = {
        {16, 'Q', 0, 0},     {22, 'W', 74, 0},    {4, 'E', 148, 0},    {17, 'R', 222, 0},
        {19, 'T', 296, 0},   {24, 'Y', 370, 0},   {20, 'U', 444, 0},   {8, 'I', 518, 0},
        {14, 'O', 592, 0},   {15, 'P', 666, 0},   {0, 'A', 30, 74},    {18, 'S', 104, 74},
        {3, 'D', 178, 74},   {5, 'F', 252, 74},   {6, 'G', 326, 74},   {7, 'H', 400, 74},
        {9, 'J', 474, 74},   {10, 'K', 548, 74},  {11, 'L', 622, 74},  {25, 'Z', 60, 148},
        {23, 'X', 134, 148}, {2, 'C', 208, 148},  {21, 'V', 282, 148}, {1, 'B', 356, 148},
        {13, 'N', 430, 148}, {12, 'M', 504, 148},
    };
    // Catches a number listed twice. With 26 rows and no repeats, each letter key is known to be
    // checked.
    bool seen[26] = {};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.letter);
        ASSERT_FALSE(seen[k.number]);
        seen[k.number] = true;
        EXPECT_EQ(KeySlotOf(k.letter), k.number);
        EXPECT_EQ(KeyLetter(k.number), k.letter);
        EXPECT_EQ(form->KB->FKeyInfo[k.number].Letter, k.letter);
        EXPECT_EQ(form->KB->FKeyInfo[k.number].Left, k.left);
        EXPECT_EQ(form->KB->FKeyInfo[k.number].Top, k.top);
    }
}

TEST_F(TKeyboardTest, StartUpDrawsEveryKeyWithTheLoadedPartsAndFirstFace)
{
    // Sorted, the scheme's parts come as ei, iu, ua, zh.
    ASSERT_NO_FATAL_FAILURE(Start("zh=v\r\nua=w\r\niu=q\r\nei=w\r\n"));
    // The file names ua before ei, both on W. Finding ei first shows that the view takes the order
    // of the sorted table and not that of the file.
    EXPECT_EQ(form->KB->FKeyInfo[22].Parts.Count(), 2);
    EXPECT_EQ(form->KB->FKeyInfo[22].Parts[0], "ei");
    EXPECT_EQ(form->KB->FKeyInfo[22].Parts[1], "ua");
    EXPECT_EQ(form->KB->FKeyInfo[16].Parts.Count(), 1);
    EXPECT_EQ(form->KB->FKeyInfo[21].Parts.Count(), 1);
    EXPECT_EQ(form->KB->FKeyInfo[21].Parts[0], "zh");

    // The drill highlighted the first key of qiu; every other key shows the first face.
    EXPECT_EQ(form->KB->FHighlighted, 16);
    for (int key = 0; key < 26; ++key)
        EXPECT_EQ(FaceOf(key), key == 16 ? kHighlightFace : kNormalFace) << key;
    // The letters are written with no box behind them.
    EXPECT_EQ(form->img1.Canvas().Brush.Style, bsClear);
    // Serves two checks. Inside a key this colour would betray a box filled behind a text.
    // Outside, it must show at spots between keys (70 to 73 across and down), left of A and Z,
    // right of P, which ends at 735, right of M, and below the bottom row, which ends at 217.
    const QColor window = QColor::fromRgb(form->Color());
    for (int key = 0; key < 26; ++key) {
        const QRect area = KeyRect(key);
        int boxed = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                boxed += PixelAt(x, y) == window ? 1 : 0;
        EXPECT_EQ(boxed, 0) << "key " << key << " has pixels of the brush's colour";
    }
    // Between the keys and left of the shifted rows the picture keeps the window's colour.
    for (const QPoint spot : {QPoint(72, 30), QPoint(10, 100), QPoint(40, 180), QPoint(100, 71),
                              QPoint(740, 30), QPoint(600, 200), QPoint(300, 230)})
        EXPECT_EQ(PixelAt(spot.x(), spot.y()), window) << spot.x() << "," << spot.y();
}

// Each case rebuilds the view over its own table and compares all letter keys, so a part that
// lands on a wrong key fails there as well as on the key it should be on.
TEST_F(TKeyboardTest, PartsLandOnTheKeyOfTheirCodeInTableOrder)
{
    ASSERT_NO_FATAL_FAILURE(Start("iu=q\r\n"));
    const struct
    {
        const char *name;
        std::vector<std::pair<AnsiString, AnsiString>> table;
        std::map<int, std::vector<AnsiString>> keys;
    } cases[] = {
        {"a part listed twice is held twice", {{"iu", "q"}, {"iu", "q"}}, {{16, {"iu", "iu"}}}},
        {"an empty table leaves every key bare", {}, {}},
        {"parts on one key in table order, not sorted",
         {{"uai", "k"}, {"ao", "c"}, {"ing", "k"}},
         {{10, {"uai", "ing"}}, {2, {"ao"}}}},
        {"the key letter counts in either case",
         {{"zh", "V"}, {"ch", "i"}},
         {{21, {"zh"}}, {8, {"ch"}}}},
        {"a code that is empty or no letter puts the part on no key",
         {{"x", ""},
          {"y", ";"},
          {"z", "["},
          {"w", "{"},
          {"v", "0"},
          {"u", Ansi("中")},
          {"t", "@"},
          {"s", "`"},
          {"ou", "b"}},
         {{1, {"ou"}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Layout(c.table);
        // Looks at the letter slots alone, so the part with the code ; is checked to be on none of
        // them.
        for (int key = 0; key < 26; ++key) {
            // A key not named in the case is expected to hold no parts.
            const auto expected = c.keys.count(key) ? c.keys.at(key) : std::vector<AnsiString>();
            const TStringList &parts = form->KB->FKeyInfo[key].Parts;
            ASSERT_EQ(parts.Count(), int(expected.size())) << "key " << key;
            for (int i = 0; i < parts.Count(); ++i)
                EXPECT_EQ(parts[i], expected[size_t(i)]) << "key " << key;
        }
        // The parts must not move the keys: M keeps its letter and place whatever the table holds.
        EXPECT_EQ(form->KB->FKeyInfo[12].Letter, 'M');
        EXPECT_EQ(form->KB->FKeyInfo[12].Left, 504);
    }
}

TEST_F(TKeyboardTest, HighlightShowsTheSecondFaceAndTheLabelOnlyWhenAsked)
{
    ASSERT_NO_FATAL_FAILURE(Start(Ansi("iu=q\r\n秋=q\r\n")));
    ASSERT_EQ(form->Trainer.Scheme().Labels[16], Ansi("秋"));
    // The start has already lit Q. DrawAll draws each key in its normal look and clears the
    // highlight, which gives a known picture to return to.
    form->KB->DrawAll();
    EXPECT_EQ(form->KB->FHighlighted, -1);
    EXPECT_EQ(FaceOf(16), kNormalFace);
    const QImage normal = Surface().copy();

    // The arguments are the slot, the state (0 for the first face, 1 for the second) and whether
    // to write the label.
    form->KB->DrawKey(16, 1, false);
    EXPECT_EQ(form->KB->FHighlighted, 16);
    EXPECT_EQ(FaceOf(16), kHighlightFace);
    // Q stands at (0, 0) and its label is written 50 pixels in and 5 down, so this area holds
    // label pixels and nothing else.
    const QRect labelArea(50, 5, 20, 14);
    EXPECT_TRUE(AllOf(Surface(), labelArea, kHighlightFace));
    const QImage unlabelled = Surface().copy();

    form->KB->DrawKey(16, 1, true);
    EXPECT_EQ(form->KB->FHighlighted, 16);
    EXPECT_GT(DarkPixels(Surface(), labelArea), 10);
    // The label is all that the flag adds, in the key's top-right area.
    const QRect added = DiffBounds(unlabelled, Surface());
    EXPECT_FALSE(added.isEmpty());
    // Allows 2 pixels around the 20 x 14 label area on the left and top, and a little more below,
    // since glyphs may overhang their cell.
    EXPECT_TRUE(QRect(48, 3, 24, 18).contains(added))
        << added.x() << "," << added.y() << " " << added.width() << "x" << added.height();

    // Must undo the bold letter and the label as well as the face, which is why the whole surface
    // is compared with the copy made after DrawAll.
    form->KB->Unhighlight();
    EXPECT_EQ(form->KB->FHighlighted, -1);
    EXPECT_EQ(FaceOf(16), kNormalFace);
    EXPECT_TRUE(Surface() == normal) << "Q is not back to how DrawAll drew it";
}

TEST_F(TKeyboardTest, NumbersOutsideTheKeysDrawNothingAndKeepTheHighlight)
{
    ASSERT_NO_FATAL_FAILURE(Start(Ansi("iu=q\r\n秋=q\r\n")));
    for (const int highlighted : {-1, 16}) {
        // -1 is what KeySlotOf returns for a text that names no key, so it can reach DrawKey in
        // ordinary use. 26 comes right after Z; this scheme puts nothing on the ; key, so no key
        // stands there either.
        for (const int key : {26, -1, -65, 27, 1000}) {
            for (const int state : {0, 1}) {
                for (const bool label : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "highlighted " << highlighted << ", key "
                                                    << key << ", state " << state);
                    // Each combination starts from the same picture, so a stray change in one
                    // cannot hide in the next.
                    form->KB->DrawAll();
                    if (highlighted >= 0)
                        form->KB->DrawKey(highlighted, 1, true);
                    // Copied after the optional highlight, so that a call which wrongly put Q back
                    // to normal would show as a difference.
                    const QImage before = Surface().copy();
                    form->KB->DrawKey(key, state, label);
                    EXPECT_EQ(form->KB->FHighlighted, highlighted);
                    EXPECT_TRUE(Surface() == before);
                }
            }
        }
    }
}

TEST_F(TKeyboardTest, UnhighlightDrawsOnlyAKeyThatIsHighlighted)
{
    ASSERT_NO_FATAL_FAILURE(Start("iu=q\r\n"));
    form->KB->DrawAll();
    // A mark over Q shows whether anything draws Q again.
    Paint(KeyRect(16), Qt::red);
    // No face is red, so if Unhighlight drew Q at all the mark would be covered and the pictures
    // would differ.
    const QImage marked = Surface().copy();
    form->KB->Unhighlight();
    EXPECT_TRUE(Surface() == marked);

    // Draws over the red mark and sets the highlight, so this Unhighlight has a key to restore,
    // and the one after it has none again.
    form->KB->DrawKey(16, 1, false);
    form->KB->Unhighlight();
    EXPECT_EQ(form->KB->FHighlighted, -1);
    EXPECT_EQ(FaceOf(16), kNormalFace);
    Paint(KeyRect(16), Qt::red);
    const QImage markedAgain = Surface().copy();
    form->KB->Unhighlight();
    EXPECT_TRUE(Surface() == markedAgain) << "a second Unhighlight drew Q again";
}

TEST_F(TKeyboardTest, DrawingAnotherKeyNormallyForgetsTheHighlightButLeavesItsPicture)
{
    ASSERT_NO_FATAL_FAILURE(Start(Ansi("iu=q\r\n秋=q\r\n")));
    form->KB->DrawAll();
    form->KB->DrawKey(16, 1, true);
    const QImage highlighted = Surface().copy(KeyRect(16));

    // The view remembers a single highlighted key, and drawing any valid key normally clears it.
    // Code that moves the highlight must therefore call Unhighlight before it draws another key,
    // or the old one stays lit on the picture.
    form->KB->DrawKey(3, 0, false);
    EXPECT_EQ(form->KB->FHighlighted, -1);
    EXPECT_TRUE(Surface().copy(KeyRect(16)) == highlighted);
    EXPECT_EQ(FaceOf(3), kNormalFace);

    // With the highlight forgotten, Unhighlight leaves Q as it is.
    form->KB->Unhighlight();
    EXPECT_TRUE(Surface().copy(KeyRect(16)) == highlighted);
}

// Part k, counted from 0, has its top 16 + 16 * k pixels below the key's. The fourth starts at 64
// and crosses the key's edge at 70; the fifth starts at 80, wholly below the key, where the
// 241-pixel picture still has 241 - 228 = 13 rows for it.
TEST_F(TKeyboardTest, PartsStandInAColumnAndAFifthOneBelowTheKey)
{
    ASSERT_NO_FATAL_FAILURE(Start("iu=q\r\n"));
    const int x = 504, y = 148; // key M, on the bottom row, with nothing drawn below it
    const QColor window = QColor::fromRgb(form->Color());
    const std::vector<std::pair<AnsiString, AnsiString>> four = {
        {"ang", "m"}, {"eng", "m"}, {"ing", "m"}, {"ong", "m"}};
    std::vector<std::pair<AnsiString, AnsiString>> five = four;
    five.push_back({"iang", "m"});

    Layout(four);
    Paint(QRect(0, 0, 745, 241), window);
    form->KB->DrawKey(12, 0, false);
    // Has to be a copy: the second round draws on the same surface.
    const QImage withFour = Surface().copy();
    // The fourth part reaches past the key's lower edge.
    EXPECT_GT(DarkPixels(withFour, QRect(x + 20, y + 70, 50, 10)), 0);
    // The picture ends 13 pixels below the fifth part's top.
    ASSERT_EQ(Surface().height(), y + 80 + 13);
    // With four parts these rows are bare, so dark pixels found there later can only come from the
    // fifth.
    EXPECT_EQ(DarkPixels(withFour, QRect(x, y + 80, 70, 13)), 0);

    Layout(five);
    Paint(QRect(0, 0, 745, 241), window);
    form->KB->DrawKey(12, 0, false);
    const QImage &withFive = Surface();
    // The two rounds differ by one part alone, so the difference is exactly what the fifth part
    // drew.
    const QRect added = DiffBounds(withFour, withFive);
    EXPECT_FALSE(added.isEmpty());
    EXPECT_TRUE(QRect(x + 20, y + 80, 50, 13).contains(added))
        << added.x() << "," << added.y() << " " << added.width() << "x" << added.height();

    // One part on each 16-pixel row from 16 pixels down, in a column from 20 pixels in; left of
    // the column there is nothing but the letter at the top.
    for (int k = 0; k < 5; ++k)
        EXPECT_GT(DarkPixels(withFive, QRect(x + 20, y + 16 + 16 * k, 50, 16)), 0) << k;
    // Starts at 19 to clear the letter, which begins 5 pixels down.
    EXPECT_EQ(DarkPixels(withFive, QRect(x, y + 19, 20, 80)), 0);
    EXPECT_EQ(DarkPixels(withFive, QRect(x, y, 70, 5)), 0);
    EXPECT_GT(DarkPixels(withFive, QRect(x + 5, y + 5, 15, 13)), 0);
    EXPECT_EQ(DarkPixels(withFive, QRect(x, y, 5, 20)), 0);
}

TEST_F(TKeyboardTest, CanvasWritesTenPointTahomaInBlackWithItsCellAtThePoint)
{
    ASSERT_NO_FATAL_FAILURE(Start("iu=q\r\n"));
    TCanvas &canvas = form->img1.Canvas();
    canvas.Font.Size = 10;
    for (const bool bold : {false, true}) {
        for (const char *text : {"M", "Qg", "ang"}) {
            SCOPED_TRACE(testing::Message() << text << (bold ? " bold" : ""));
            // Wipes the text of the previous round, so each comparison is about one text.
            Paint(QRect(0, 0, 745, 241), Qt::white);
            // With a clear brush its colour paints nothing.
            canvas.Brush.Color = 0x0000FF;
            canvas.Font.Style = bold ? TFontStyles(fsBold) : 0;
            canvas.TextOut(100, 100, text);

            // 10 points are 13 pixels at 96 dots per inch; the cell's top is the ascent above
            // the baseline.
            QFont font(QStringLiteral("Tahoma"));
            // A size in pixels keeps the result free of the screen's resolution, which a size in
            // points would depend on.
            font.setPixelSize(13);
            font.setBold(bold);
            // Same size and format as the surface, because comparing two QImages also takes these
            // into account.
            QImage expected(Surface().size(), Surface().format());
            expected.fill(Qt::white);
            QPainter painter(&expected);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // drawText places the baseline while TextOut places the top of the cell; adding the
            // ascent makes both mean the same spot.
            painter.drawText(QPoint(100, 100 + QFontMetrics(font).ascent()), text);
            painter.end();
            EXPECT_TRUE(Surface() == expected);
            // Two blank pictures would be equal too, so this makes sure that the text was drawn at
            // all.
            EXPECT_GT(DarkPixels(Surface(), QRect(100, 100, 30, 16)), 10);
        }
    }
    canvas.Font.Style = 0;
}

// On a solid brush a text's cell is as wide as its advance and as high as its font, for every
// text of every shipped scheme and the key letters, in both looks of the keys.
TEST_F(TKeyboardTest, ATextsCellOnASolidBrushIsItsAdvanceWide)
{
    ASSERT_NO_FATAL_FAILURE(Start("iu=q\r\n"));
    // A set, so that a text occurring in several schemes is measured once. These three are tested
    // whatever the files contain.
    std::set<AnsiString> texts = {Ansi("拼音"), "W", ";"};
    const QDir schemes(QStringLiteral(MORVAUNT_DATA_DIR) + QString::fromUtf8("双拼方案"));
    for (const QString &name : schemes.entryList({QStringLiteral("*.txt")})) {
        TStringList lines;
        lines.LoadFromFile(FromUnicode(schemes.filePath(name)));
        for (int i = 0; i < lines.Count(); ++i) {
            const AnsiString &line = lines[i];
            // Cuts a line at each '='. "iu=q" gives "iu" and then "q"; after the last piece, start
            // is one past the line's length and the loop ends. min turns the npos of a line
            // without a further '=' into the line's length, and empty pieces are skipped.
            for (size_t start = 0, end; start < line.size(); start = end + 1) {
                end = std::min(line.find('=', start), line.size());
                if (end > start)
                    texts.insert(line.substr(start, end - start));
            }
        }
    }
    // Without this, a wrong or empty data folder would leave just the three built-in texts and the
    // test would still pass.
    ASSERT_GT(texts.size(), 100u);
    TCanvas &canvas = form->img1.Canvas();
    canvas.Font.Size = 10;
    for (const bool bold : {false, true}) {
        canvas.Font.Style = bold ? TFontStyles(fsBold) : 0;
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(13);
        font.setBold(bold);
        const QFontMetrics metrics(font);
        for (const AnsiString &text : texts) {
            SCOPED_TRACE(testing::Message() << text << (bold ? " bold" : ""));
            Paint(QRect(0, 0, 745, 241), Qt::white);
            // Has to follow Paint, which leaves the brush clear. It is set back to clear right
            // after the text.
            canvas.Brush.Style = bsSolid;
            canvas.Brush.Color = 0x00FFFF;
            canvas.TextOut(10, 100, text);
            canvas.Brush.Style = bsClear;

            // Width is measured on the decoded text: a Chinese character is several bytes in an
            // AnsiString but one character to the font metrics.
            const QString unicode = ToUnicode(text);
            QImage expected(Surface().size(), Surface().format());
            expected.fill(Qt::white);
            QPainter painter(&expected);
            // The box goes down before the text, or it would cover it.
            painter.fillRect(QRect(10, 100, metrics.horizontalAdvance(unicode), metrics.height()),
                             QColor::fromRgb(0x00FFFF));
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(10, 100 + metrics.ascent()), unicode);
            painter.end();
            ASSERT_TRUE(Surface() == expected);
        }
    }
    canvas.Font.Style = 0;
}

// Texts at and beyond every edge of the picture, in changing sizes and styles, leave exactly the
// pixels that painting each of them in full would.
TEST_F(TKeyboardTest, CanvasTextsAtTheEdgesAndInChangingFontsPaintAsInFull)
{
    ASSERT_NO_FATAL_FAILURE(Start("iu=q\r\n"));
    TCanvas &canvas = form->img1.Canvas();
    // Cleared once only. The texts pile up on both pictures in the same order, and the single
    // comparison at the end covers them all.
    Paint(QRect(0, 0, 745, 241), Qt::white);
    QImage expected(Surface().size(), Surface().format());
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.setPen(Qt::black);

    const AnsiString texts[] = {"ang", "Qg", Ansi("拼音"), "uang"};
    // The picture is 745 x 241, so y = 240 leaves one row inside and y = 241 none. Other places
    // cross the upper, left and right edges, and some lie far outside, where nothing may be drawn.
    const QPoint places[] = {{100, 100}, {300, 228}, {400, 236}, {500, 240}, {600, 241},
                             {20, 250},  {80, 257},  {150, -8},  {200, -14}, {700, 20},
                             {740, 60},  {-20, 120}, {250, -40}, {350, 900}};
    int n = 0;
    // The same size twice, then larger, smaller and back to the first, so that a font kept from an
    // earlier text would show up as a wrong size or weight.
    for (const int size : {10, 10, 20, 8, 10}) {
        for (const bool bold : {false, true}) {
            canvas.Font.Size = size;
            canvas.Font.Style = bold ? TFontStyles(fsBold) : 0;
            QFont font(QStringLiteral("Tahoma"));
            // Points to pixels at 96 dots per inch, the 36 rounding to the nearest: 10 gives 996 /
            // 72 = 13, 20 gives 27 and 8 gives 11.
            font.setPixelSize((size * 96 + 36) / 72);
            font.setBold(bold);
            painter.setFont(font);
            for (const QPoint &place : places) {
                // The count runs on over the 14 places of each round. As 14 leaves 2 when divided
                // by 4, a place gets one text in normal weight and another in bold: the first
                // place gets "ang", then "拼音".
                const AnsiString &text = texts[n++ % 4];
                canvas.TextOut(place.x(), place.y(), text);
                painter.drawText(place + QPoint(0, QFontMetrics(font).ascent()), ToUnicode(text));
            }
        }
    }
    painter.end();
    canvas.Font.Size = 10;
    canvas.Font.Style = 0;
    const QRect differ = DiffBounds(Surface(), expected);
    EXPECT_TRUE(differ.isEmpty()) << differ.x() << "," << differ.y() << " " << differ.width() << "x"
                                  << differ.height();
    // Texts across the lower and upper edges did show in part.
    EXPECT_GT(DarkPixels(Surface(), QRect(300, 228, 60, 13)), 0);
    // Guards against both pictures leaving out a text that is partly visible. The one at y = -8
    // must still show its lower part.
    EXPECT_GT(DarkPixels(Surface(), QRect(150, 0, 60, 8)), 0);
}

// A key with more parts than its column can show: those below the picture change no pixel.
TEST_F(TKeyboardTest, PartsBelowThePictureChangeNoPixel)
{
    ASSERT_NO_FATAL_FAILURE(Start("iu=q\r\n"));
    const QColor window = QColor::fromRgb(form->Color());
    std::vector<std::pair<AnsiString, AnsiString>> parts;
    for (int k = 0; k < 5; ++k) // on key M the fifth is cut by the picture's lower edge
        parts.push_back({"ua" + std::to_string(k), "m"});
    std::vector<std::pair<AnsiString, AnsiString>> more = parts;
    // Numbered names alternate with Chinese text, so the surplus parts are not all alike. The
    // first of them would have its top at 148 + 16 + 16 * 5 = 244, already below the last row,
    // 240.
    for (int k = 0; k < 60; ++k)
        more.push_back({k % 2 ? Ansi("拼音") : "iang" + std::to_string(k), "m"});

    QImage pictures[2];
    for (int i = 0; i < 2; ++i) {
        Layout(i == 0 ? parts : more);
        // Shows that the view really holds the surplus parts; equal pictures would prove nothing
        // if they had been dropped while loading.
        ASSERT_EQ(form->KB->FKeyInfo[12].Parts.Count(), i == 0 ? 5 : 65);
        Paint(QRect(0, 0, 745, 241), window);
        form->KB->DrawKey(12, 0, false);
        // Drawn in both looks, the second over the first. The rows below the key are not covered
        // by the face, so they keep traces of both calls.
        form->KB->DrawKey(12, 1, true);
        pictures[i] = Surface().copy();
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
    // The fifth part must still show in its 13 rows: leaving out parts may begin only where
    // nothing of them is visible.
    EXPECT_GT(DarkPixels(pictures[1], QRect(504 + 20, 148 + 80, 50, 13)), 0);
}

TEST_F(TKeyboardTest, KeyIsTheFaceWithItsTextsAtTheirOffsets)
{
    ASSERT_NO_FATAL_FAILURE(Start(Ansi("iu=q\r\n秋=q\r\n的=d\r\n")));
    Layout({{"iu", "q"}, {"ui", "q"}, {"ai", "d"}, {"an", "m"}, {"ang", "m"}, {"ao", "m"}});
    // Set after Layout, because that copies the loaded labels, and this scheme loads none for M.
    own.Labels[12] = Ansi("马");
    const QRect everything(0, 0, 745, 241);
    const QColor window = QColor::fromRgb(form->Color());
    TCanvas &canvas = form->img1.Canvas();
    const struct
    {
        int key;
        int state;
        bool label;
        const char *letter;
    } cases[] = {
        {16, 1, true, "Q"},
        {16, 0, false, "Q"},
        {3, 1, false, "D"},
        {12, 0, true, "M"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.letter);
        Paint(everything, window);
        // DrawKey sets the font size itself, whatever was used before.
        canvas.Font.Size = 30;
        form->KB->DrawKey(c.key, c.state, c.label);
        const QImage drawn = Surface().copy();
        // DrawKey must hand the canvas back in normal weight, or the next text drawn by anyone
        // would be bold.
        EXPECT_EQ(canvas.Font.Style, 0u);

        // The same key, drawn step by step through the canvas.
        const TKeyInfo &info = form->KB->FKeyInfo[c.key];
        const int x = info.Left, y = info.Top;
        Paint(everything, window);
        // The face comes first, since it is opaque and would cover any text already there.
        canvas.Draw(x, y, c.state ? form->KB->FHighlightBitmap : form->KB->FNormalBitmap);
        canvas.Font.Size = 10;
        // Bold must be on for the label and the letter and off again before the parts, which keep
        // the normal weight in both states.
        if (c.state == 1)
            canvas.Font.Style = fsBold;
        if (c.label)
            canvas.TextOut(x + 50, y + 5, own.Labels[c.key]);
        canvas.TextOut(x + 5, y + 5, c.letter);
        canvas.Font.Style = 0;
        for (int k = 0; k < info.Parts.Count(); ++k)
            canvas.TextOut(x + 20, y + 16 + 16 * k, info.Parts[k]);
        EXPECT_TRUE(Surface() == drawn);
        // No dark pixel lies outside the 70 x 70 square. That holds for these keys as none has
        // more than three parts: the third starts 48 pixels down.
        EXPECT_EQ(DarkPixels(drawn, everything), DarkPixels(drawn, QRect(x, y, 70, 70)));
    }
}

TEST_F(TKeyboardTest, LetterAndLabelAreBoldOnlyOnAHighlightedKey)
{
    // One colour for both faces: what changes with the state is then only the weight of text.
    // (外's GBK bytes are no UTF-8, so the file is read as GBK.)
    ASSERT_NO_FATAL_FAILURE(
        Start(Ansi("iu=q\r\nei=w\r\nua=w\r\n外=w\r\n"), kNormalFace, kNormalFace));
    const QRect key = KeyRect(22);
    // Both cells are a little larger than the text they hold, leaving room for bold strokes. The
    // letter's cell ends at 20 pixels in, where the column of parts begins.
    const QRect letterCell(key.x() + 3, key.y() + 3, 18, 18);
    const QRect labelCell(key.x() + 48, key.y() + 3, 24, 18);

    form->KB->DrawKey(22, 0, false);
    const QImage normal = Surface().copy();
    form->KB->DrawKey(22, 1, false);
    const QImage bold = Surface().copy();
    // contains() is false for a null rectangle, so this also fails when the state changes nothing
    // at all.
    EXPECT_TRUE(letterCell.contains(DiffBounds(normal, bold)));
    EXPECT_GT(DarkPixels(bold, letterCell), DarkPixels(normal, letterCell) + 5);

    form->KB->DrawKey(22, 0, true);
    const QImage normalLabel = Surface().copy();
    form->KB->DrawKey(22, 1, true);
    const QImage boldLabel = Surface().copy();
    const QRect changed = DiffBounds(normalLabel, boldLabel);
    EXPECT_TRUE(changed.intersects(labelCell));
    // Letter and label both change, and DiffBounds puts one rectangle around the two, so it is
    // held against the rectangle around both cells.
    EXPECT_TRUE(letterCell.united(labelCell).contains(changed));
    EXPECT_GT(DarkPixels(boldLabel, labelCell), DarkPixels(normalLabel, labelCell) + 5);
}

TEST_F(TKeyboardTest, AHighlightMoveRepaintsOnlyTheKeysItRedraws)
{
    ASSERT_NO_FATAL_FAILURE(Start(Ansi("iu=q\r\nai=d\r\n的=d\r\n")));
    // The first painting of a newly shown window covers the whole control. It has to be over
    // before the recorder is installed, or it would be counted as part of the highlight's move.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Handle()));
    QApplication::processEvents();
    QWidget *picture = form->img1.Handle();
    TPaintRecorder recorder;
    picture->installEventFilter(&recorder);

    ASSERT_EQ(form->KB->FHighlighted, 16);
    // The order matters: Unhighlight still knows Q here, whereas drawing D first would replace the
    // remembered key.
    form->KB->Unhighlight();
    form->KB->DrawKey(3, 1, true);
    // Repaints are queued, not done within the calls, so the events have to be processed while the
    // filter is still in place.
    QApplication::processEvents();
    picture->removeEventFilter(&recorder);

    EXPECT_TRUE(recorder.Painted.contains(KeyRect(16)));
    EXPECT_TRUE(recorder.Painted.contains(KeyRect(3)));
    // Gives each key 3 pixels of slack; anything painted beyond that means a larger area was
    // repainted than the two keys need.
    const QRegion nearKeys =
        QRegion(KeyRect(16).adjusted(-3, -3, 3, 3)) | QRegion(KeyRect(3).adjusted(-3, -3, 3, 3));
    EXPECT_TRUE((recorder.Painted - nearKeys).isEmpty())
        << "painted " << recorder.Painted.boundingRect().width() << "x"
        << recorder.Painted.boundingRect().height();

    // What the control shows is the surface.
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown == Surface().convertToFormat(QImage::Format_RGB32));
}

// A batch draws each key once, as it was asked last; the picture must be what drawing every
// call in turn gives, also where a key's texts reach onto others (there the batch draws in turn)
// and where the two faces differ in size. Random runs of calls on a few neighbouring keys, from
// the same picture, once in turn and once in batches.
TEST_F(TKeyboardTest, ABatchLeavesThePictureThatDrawingInTurnLeaves)
{
    const struct
    {
        const char *name;
        const char *scheme; // UTF-8
        int highlightSize;
    } cases[] = {
        {"texts on their keys", "iu=q\r\nei=w\r\nua=w\r\nan=j\r\n秋=q\r\n为=w\r\n就=j\r\n", 70},
        {"a column below its key and a wide label",
         "ang=w\r\neng=w\r\ning=w\r\nong=w\r\niang=w\r\n秋秋秋秋=q\r\n为=w\r\n", 70},
        {"a larger lit face", "iu=q\r\nei=w\r\n秋=q\r\n为=w\r\n", 80},
    };
    // Q, W, E on the top row, A, S below them.
    const int keys[] = {16, 22, 4, 0, 18};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // At 80 pixels the lit face is wider than the step of 74 and reaches 6 pixels onto the
        // next key, so the order of drawing shows in the picture.
        QImage lit(c.highlightSize, c.highlightSize, QImage::Format_RGB32);
        lit.fill(kHighlightFace);
        folder.Write("py.txt", "qiu\r\n");
        folder.Write("双拼方案/鹤氏双拼.txt", Ansi(c.scheme));
        folder.Write("key0.bmp", Face(kNormalFace));
        folder.Write("key1.bmp", BmpOf(lit));
        StartWindow();
        ASSERT_NE(form->KB, nullptr);
        struct TCall
        {
            int key, state;
            bool label;
        };
        // A fixed seed gives the same calls in each run, so a failing batch number can be found
        // again. The raw output is used with %, as the results of the library's distributions may
        // differ between implementations.
        std::mt19937 random(7);
        std::vector<std::vector<TCall>> batches;
        for (int b = 0; b < 60; ++b) {
            std::vector<TCall> batch(1 + random() % 6);
            for (TCall &call : batch) {
                // 0 is the normal look, 1 lit without a label, 2 lit with one.
                const int look = int(random() % 3);
                call = {keys[random() % 5], look == 0 ? 0 : 1, look == 2};
            }
            batches.push_back(batch);
        }
        // Both passes must begin alike. Wiping the whole picture matters because texts below a key
        // or beside it are not removed by drawing that key's face again, and DrawAll also clears
        // the highlight.
        const auto fresh = [this] {
            Paint(QRect(0, 0, 745, 241), QColor::fromRgb(form->Color()));
            form->KB->DrawAll();
        };
        fresh();
        std::vector<QImage> inTurn;
        for (const auto &batch : batches) {
            for (const TCall &call : batch)
                form->KB->DrawKey(call.key, call.state, call.label);
            // Kept after each batch, not just at the end, so that the second pass can name the
            // first batch that goes wrong. Picture and highlight carry over from batch to batch in
            // both passes.
            inTurn.push_back(Surface().copy());
        }
        fresh();
        for (size_t b = 0; b < batches.size(); ++b) {
            {
                // The inner block ends the batch object's life before the comparison; the picture
                // is due to be complete only once the batch is over.
                const TKB::TBatch batch(*form->KB);
                for (const TCall &call : batches[b])
                    form->KB->DrawKey(call.key, call.state, call.label);
            }
            ASSERT_TRUE(Surface() == inTurn[b]) << "batch " << b;
        }
        // Closes this case's window before the next one starts. The framework calls TearDown once
        // more after the test, so it has to bear being called twice.
        TearDown();
    }
}

// A wrong second key lights the same key again: nothing of the picture is drawn or repainted.
TEST_F(TKeyboardTest, AWrongSecondKeyRepaintsNoKey)
{
    ASSERT_NO_FATAL_FAILURE(Start(Ansi("iu=q\r\n秋=q\r\n")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Handle()));
    // The scheme puts iu on Q, so qiu is typed as q and q: this first key is right and the x below
    // is wrong.
    QTest::keyClick(Box(), 'q');
    // Lets the paint events caused by the right key run out before the recorder is installed.
    QApplication::processEvents();
    const QImage before = Surface().copy();
    QWidget *picture = form->img1.Handle();
    TPaintRecorder recorder;
    picture->installEventFilter(&recorder);
    QTest::keyClick(Box(), 'x');
    QApplication::processEvents();
    picture->removeEventFilter(&recorder);
    EXPECT_EQ(seam.Beeps, 1);
    // The wrong letter must not stay in the box; the right first one does.
    EXPECT_EQ(Box()->text(), QStringLiteral("q"));
    EXPECT_TRUE(recorder.Painted.isEmpty());
    EXPECT_TRUE(Surface() == before);
    EXPECT_EQ(form->KB->FHighlighted, 16);
}

TEST_F(TKeyboardTest, ABadKeyPictureFailsTheViewAndTheRestOfTheStartUp)
{
    const AnsiString invalid = Ansi("图片不是有效的位图。");
    const struct
    {
        const char *name;
        const char *file; // the picture that is bad; the other one is good
        // The large claims come with only 12 bytes of pixels, so they must be refused without
        // trusting the header's size. The 70 x 70 cases come close to the 70 * 212 = 14840 bytes
        // needed: one byte short, one row short, or 70 * 210 = 14700.
        AnsiString bytes; // its bytes, or nothing for a missing file
        bool missing;
    } cases[] = {
        {"missing key1.bmp", "key1.bmp", "", true},
        {"missing key0.bmp", "key0.bmp", "", true},
        {"text file named key0.bmp", "key0.bmp", "not a picture\r\n", false},
        {"PNG file named key1.bmp", "key1.bmp",
         [] {
             // A sound picture in the wrong format: Qt could read it, so the refusal has to come
             // from its not being a Windows bitmap.
             QByteArray bytes;
             QBuffer buffer(&bytes);
             buffer.open(QIODevice::WriteOnly);
             QImage picture(70, 70, QImage::Format_RGB32);
             picture.fill(kNormalFace);
             picture.save(&buffer, "PNG");
             return AnsiString(bytes.constData(), size_t(bytes.size()));
         }(),
         false},
        {"empty key0.bmp", "key0.bmp", "", false},
        {"header claiming 100000 x 100000 pixels", "key0.bmp",
         HandMadeBmp(100000, 100000, 24, 0, AnsiString(12, '\x7f')), false},
        {"top-down header claiming 100000 x 100000 pixels", "key1.bmp",
         HandMadeBmp(100000, -100000, 24, 0, AnsiString(12, '\x7f')), false},
        {"run-length header claiming 100000 x 100000 pixels", "key0.bmp",
         HandMadeBmp(100000, 100000, 8, 1, AnsiString(12, '\x01')), false},
        {"70 x 70 header with only two rows of pixels", "key1.bmp",
         HandMadeBmp(70, 70, 24, 0, AnsiString(2 * 212, '\x7f')), false},
        // Each row of 70 pixels of 3 bytes is padded to 212 bytes.
        {"70 x 70 header one byte short of its last row", "key0.bmp",
         HandMadeBmp(70, 70, 24, 0, AnsiString(70 * 212 - 1, '\x7f')), false},
        {"70 x 70 header with 69 rows of pixels", "key1.bmp",
         HandMadeBmp(70, 70, 24, 0, AnsiString(69 * 212, '\x7f')), false},
        {"70 x 70 header with rows of 210 bytes, unpadded", "key0.bmp",
         HandMadeBmp(70, 70, 24, 0, AnsiString(70 * 210, '\x7f')), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("py.txt", "ba\r\n");
        folder.Write("双拼方案/鹤氏双拼.txt", "a=a\r\n");
        // Both pictures are first written good, then one is spoilt, so the error can come from
        // that file alone.
        folder.Write("key0.bmp", Face(kNormalFace));
        folder.Write("key1.bmp", Face(kHighlightFace));
        if (c.missing)
            folder.Remove(c.file);
        else
            folder.Write(c.file, c.bytes);
        // The list gathers errors across windows; without clearing it the count of one below would
        // hold for the first case only.
        seam.Errors.clear();
        StartWindow();

        ASSERT_EQ(seam.Errors.size(), 1u);
        if (c.missing) {
            const AnsiString start = Ansi("无法打开文件“") + folder.Path() + c.file + Ansi("”：");
            // rfind with position 0 looks at the very start of the message and nowhere else, so 0
            // means that it begins with this text.
            EXPECT_EQ(seam.Errors[0].rfind(start, 0), 0u) << seam.Errors[0];
            EXPECT_GT(seam.Errors[0].size(), start.size()) << "no reason given";
        } else {
            EXPECT_EQ(seam.Errors[0], invalid);
        }
        EXPECT_EQ(form->KB, nullptr);
        EXPECT_TRUE(form->Handle()->isVisible());
        // The list holds only ba, so a drawn syllable would have replaced this caption.
        EXPECT_EQ(form->lbl1.Caption(), "qiu") << "a syllable was drawn";
        EXPECT_TRUE(form->Expected().empty());
        // Destroys the window before the next case rewrites the files and starts another.
        form.reset();
    }
}

TEST(KeyPicture, LoadsAWindowsBitmapAtItsOwnSizeTheRightWayUp)
{
    TAppFolder folder;
    // Two rows of three pixels, blue-green-red byte order, each row padded to four bytes.
    const AnsiString firstRow = AnsiString("\x00\x00\xff", 3) + AnsiString("\x00\xff\x00", 3) +
                                AnsiString("\xff\x00\x00", 3) + AnsiString(3, '\0');
    // One grey all along, so that the second row cannot be mistaken for the first if the picture
    // is read upside down.
    const AnsiString secondRow = AnsiString(9, '\x80') + AnsiString(3, '\0');
    const struct
    {
        const char *name;
        AnsiString bytes;
    } cases[] = {
        // Rows are stored from the bottom up unless the height is negative.
        {"bottom-up", HandMadeBmp(3, 2, 24, 0, secondRow + firstRow)},
        {"top-down", HandMadeBmp(3, -2, 24, 0, firstRow + secondRow)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("face.bmp", c.bytes);
        TBitmap bitmap;
        bitmap.LoadFromFile(folder.Path() + "face.bmp");
        ASSERT_EQ(bitmap.Width(), 3);
        ASSERT_EQ(bitmap.Height(), 2);
        // Red at the left also proves the byte order: with red and blue exchanged this pixel would
        // be blue.
        EXPECT_EQ(bitmap.Image().pixelColor(0, 0), QColor(255, 0, 0));
        EXPECT_EQ(bitmap.Image().pixelColor(1, 0), QColor(0, 255, 0));
        EXPECT_EQ(bitmap.Image().pixelColor(2, 0), QColor(0, 0, 255));
        // Found in the lower row for both files, which shows that the sign of the height was
        // heeded.
        EXPECT_EQ(bitmap.Image().pixelColor(1, 1), QColor(128, 128, 128));
    }
}

TEST(KeyPicture, AFileFarLargerThanAnyKeyPictureIsRefusedUnread)
{
    TAppFolder folder;
    // The file begins as a complete, loadable picture, so its length is the only reason left to
    // refuse it.
    folder.Write("key0.bmp", HandMadeBmp(70, 70, 24, 0, AnsiString(70 * 212, '\x7f')));
    // A picture that would load, followed by a gigabyte (sparse on disk) no reader should take in.
    QFile file(ToUnicode(folder.Path() + "key0.bmp"));
    // The cast comes before the shift so that the size is worked out in 64 bits.
    ASSERT_TRUE(file.resize(qint64(1) << 30));
    TBitmap bitmap;
    // Only EInvalidGraphic counts as a refusal. Another exception, such as one for lack of memory,
    // is not caught here and fails the test.
    try {
        bitmap.LoadFromFile(folder.Path() + "key0.bmp");
        ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic &) {
    }
}

TEST(KeySlot, PutsTheLettersAtTheirPlacesAndTheSemicolonKeyLast)
{
    EXPECT_EQ(kKeyCount, 27);
    EXPECT_EQ(KeySlotOf(';'), kSemicolonSlot);
    EXPECT_EQ(KeyLetter(kSemicolonSlot), ';');
    for (int slot = 0; slot < 26; ++slot) {
        EXPECT_EQ(KeySlotOf(char('a' + slot)), slot);
        EXPECT_EQ(KeyLetter(slot), 'A' + slot);
    }
    // Only letters and ; name a key: "[" and "{" stay off the ; key.
    int keys = 0;
    // Covers each value a byte can have. Where char is signed, those from 128 up turn negative,
    // and they must not be taken for slots.
    for (int c = 0; c < 256; ++c) {
        const int slot = KeySlotOf(char(c));
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        EXPECT_EQ(slot >= 0, letter || c == ';') << c;
        EXPECT_EQ(IsKeyByte(char(c)), letter || c == ';') << c;
        keys += slot >= 0 ? 1 : 0;
    }
    // 26 small letters, 26 capitals and the semicolon.
    EXPECT_EQ(keys, 53);
}

TEST_F(TKeyboardTest, ALetterOnlySchemeKeepsThePictureAndWindowAndNoSemicolonKey)
{
    // The line for [ has to be there: a scheme that uses [ must not bring up the ; key.
    ASSERT_NO_FATAL_FAILURE(Start(Ansi("iu=q\r\n秋=q\r\n[=x\r\n")));
    EXPECT_FALSE(form->KB->FSemicolonKey);
    EXPECT_EQ(form->Handle()->size(), QSize(754, 395));
    EXPECT_EQ(form->img1.Handle()->geometry(), QRect(8, 144, 745, 241));
    EXPECT_EQ(Surface().size(), QSize(745, 241) * Surface().devicePixelRatio());
    // Right of L the picture shows the window's colour, and asking for the ; key draws nothing.
    const QColor window = QColor::fromRgb(form->Color());
    // Both spots lie where the ; key would stand, from 696 to 765 across and 74 to 143 down.
    EXPECT_EQ(PixelAt(700, 80), window);
    EXPECT_EQ(PixelAt(740, 140), window);
    const QImage before = Surface().copy();
    form->KB->DrawKey(kSemicolonSlot, 1, true);
    // KeySlotOf gives -1 here, so this is a second call that must leave the picture and the
    // highlight alone.
    form->KB->DrawKey(KeySlotOf("["), 1, true);
    EXPECT_EQ(form->KB->FHighlighted, 16);
    EXPECT_TRUE(Surface() == before);
}

// Each of the three ways a scheme can use the semicolon must bring up the key by itself. Only the
// first puts a part on it, so the key may also stand there without parts.
TEST_F(TKeyboardTest, TheSemicolonKeyStandsRightOfLWhenTheSchemeUsesIt)
{
    const struct
    {
        const char *name;
        const char *scheme; // UTF-8
        std::vector<AnsiString> parts;
    } cases[] = {
        {"a part on it", "iu=q\r\ning=;\r\n", {"ing"}},
        {"a label for it", "iu=q\r\n行=;\r\n", {}},
        {"a syllable given whole with it", "iu=q\r\n'eng=e;\r\n", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Start(Ansi(c.scheme)));
        EXPECT_TRUE(form->KB->FSemicolonKey);
        const TKeyInfo &info = form->KB->FKeyInfo[kSemicolonSlot];
        EXPECT_EQ(info.Letter, ';');
        // One step of the grid to the right of L: 696.
        EXPECT_EQ(info.Left, 622 + 74);
        EXPECT_EQ(info.Top, 74);
        ASSERT_EQ(info.Parts.Count(), int(c.parts.size()));
        for (int i = 0; i < info.Parts.Count(); ++i)
            EXPECT_EQ(info.Parts[i], c.parts[size_t(i)]);
        // Just wide enough: the key and the margin the top row has on its right.
        EXPECT_EQ(form->img1.Handle()->geometry(), QRect(8, 144, 775, 241));
        EXPECT_EQ(form->Handle()->size(), QSize(784, 395));
        EXPECT_EQ(Surface().size(), QSize(775, 241) * Surface().devicePixelRatio());
        EXPECT_EQ(FaceOf(kSemicolonSlot), kNormalFace);
        EXPECT_GT(DarkPixels(Surface(), QRect(696 + 3, 74 + 3, 12, 16)), 5) << "no ; drawn";
        const QColor window = QColor::fromRgb(form->Color());
        // Right of the ; key, and below it the spot right of P: the wider picture shows the
        // window's colour in both places.
        EXPECT_EQ(PixelAt(770, 80), window);
        EXPECT_EQ(PixelAt(740, 30), window);
        // The letter keys stand where they stood.
        EXPECT_EQ(form->KB->FKeyInfo[11].Left, 622);
        EXPECT_EQ(form->KB->FKeyInfo[15].Left, 666);
        TearDown();
    }
}

TEST_F(TKeyboardTest, TheSemicolonKeyHighlightsWithItsLabelAndReturnsToNormal)
{
    // Gives the key both a part and a label, so that restoring it has to bring back the one and
    // remove the other.
    ASSERT_NO_FATAL_FAILURE(Start(Ansi("iu=q\r\ning=;\r\n行=;\r\n")));
    ASSERT_EQ(form->Trainer.Scheme().Labels[kSemicolonSlot], Ansi("行"));
    form->KB->DrawAll();
    EXPECT_EQ(form->KB->FHighlighted, -1);
    const QImage normal = Surface().copy();
    const QRect key = KeyRect(kSemicolonSlot);

    form->KB->DrawKey(kSemicolonSlot, 1, true);
    EXPECT_EQ(form->KB->FHighlighted, kSemicolonSlot);
    EXPECT_EQ(FaceOf(kSemicolonSlot), kHighlightFace);
    EXPECT_GT(DarkPixels(Surface(), QRect(key.left() + 50, key.top() + 5, 20, 14)), 10);
    // Only the key itself changed.
    EXPECT_TRUE(key.contains(DiffBounds(normal, Surface())));

    form->KB->Unhighlight();
    EXPECT_EQ(form->KB->FHighlighted, -1);
    // Compares the whole surface, so a trace of the label or of the bold letter would be noticed
    // as well as a wrong face.
    EXPECT_TRUE(Surface() == normal);
}
