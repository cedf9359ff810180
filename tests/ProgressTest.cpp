#include "Fixture.h"

#include "progress/ProgressModel.h"
#include "progress/ProgressWindow.h"
#include "record/RecordStore.h"
#include "app/StatsCommand.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Seam.h"

#include <QApplication>
#include <QChartView>
#include <QDateTime>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>
#include <sstream>

namespace {

TStat Stat(int n, int m, double e, double t, int k)
{
    TStat stat;
    stat.n = n;
    stat.m = m;
    stat.e = e;
    stat.t = t;
    stat.k = k;
    return stat;
}

// A few syllables with the codes a scheme gives them: ia and ua share key X, iong and ong key S,
// and er is found only without an initial.
const std::vector<TSyllableCode> kSyllableCodes = {
    {"ba", "ba"},  {"bang", "bh"}, {"pa", "pa"},    {"zhang", "vh"}, {"gua", "gx"},
    {"jia", "jx"}, {"dong", "ds"}, {"jiong", "js"}, {"a", "aa"},     {"ang", "ah"},
    {"er", "er"},  {"ba", "ba"},   {"m", "m"},
};

const TCell &CellOf(const TGrid &grid, const AnsiString &syllable)
{
    for (const auto &row : grid.Cells)
        for (const TCell &cell : row)
            if (cell.Syllable == syllable)
                return cell;
    static const TCell none;
    ADD_FAILURE() << "no cell for " << syllable;
    return none;
}

std::vector<AnsiString> Texts(const std::vector<THeader> &headers)
{
    std::vector<AnsiString> texts;
    for (const THeader &header : headers)
        texts.push_back(header.Text);
    return texts;
}

} // namespace

TEST(ProgressModel, ColoursRunFromRedThroughYellowToGreenAndPaleTowardsWhite)
{
    const struct
    {
        double c;
        TColor colour;
    } cases[] = {{0, 0xD7191C},    {0.25, 0xFDAE61},  {0.5, 0xFFFFBF},
                 {0.75, 0xA6D96A}, {1, 0x1A9641},     {-1, 0xD7191C},
                 {2, 0x1A9641},    {0.125, 0xEA643F}, {0.625, 0xD3EC95}};
    for (const auto &row : cases)
        EXPECT_EQ(ConfidenceColor(row.c), row.colour) << row.c;
    EXPECT_EQ(PaleColor(0xCC0000), 0xEB9999u);
    EXPECT_EQ(PaleColor(0xFFFFFF), 0xFFFFFFu);
}

TEST(ProgressModel, GridHasARowPerInitialAndFinalsGroupedByTheirKey)
{
    const TProgress progress = BuildProgress(kSyllableCodes, TSchemeRecord(), {}, {}, "2026-12-16");
    const TGrid &grid = progress.Grid;

    const std::vector<AnsiString> rows = {"b",  "p", "m", "f", "d", "t", "n",  "l",
                                          "g",  "k", "h", "j", "q", "x", "zh", "ch",
                                          "sh", "r", "z", "c", "s", "y", "w",  ""};
    EXPECT_EQ(Texts(grid.Rows), rows);
    // By key: A, H, R, S, X; finals of one key in alphabetical order; "m" alone has no key.
    const std::vector<AnsiString> columns = {"a", "ang", "er", "iong", "ong", "ia", "ua", "m"};
    EXPECT_EQ(Texts(grid.Columns), columns);
    std::string keys;
    for (const THeader &column : grid.Columns)
        keys += column.Key ? column.Key : '-';
    EXPECT_EQ(keys, "AHRSSXX-");

    ASSERT_EQ(grid.Cells.size(), rows.size());
    // Row b: ba and bang; row p: pa only; the zero-initial row: a, ang, er and m.
    const auto line = [&](size_t r) {
        std::vector<AnsiString> cells;
        for (const TCell &cell : grid.Cells[r])
            cells.push_back(cell.Syllable);
        return cells;
    };
    EXPECT_EQ(line(0), (std::vector<AnsiString>{"ba", "bang", "", "", "", "", "", ""}));
    EXPECT_EQ(line(1), (std::vector<AnsiString>{"pa", "", "", "", "", "", "", ""}));
    EXPECT_EQ(line(14), (std::vector<AnsiString>{"", "zhang", "", "", "", "", "", ""}));
    EXPECT_EQ(line(23), (std::vector<AnsiString>{"a", "ang", "er", "", "", "", "", "m"}));
    EXPECT_EQ(CellOf(grid, "jiong").Code, "JS");
}

TEST(ProgressModel, CellsShowConfidencePaleWhenThinAndOutlinedWhenNeverSeen)
{
    TSchemeRecord record;
    record.Syllables["bang"] = Stat(5, 1, 0.2, 400, 4);
    record.Syllables["ba"] = Stat(2, 0, 0, 500, 2);
    record.Initials["b"] = Stat(7, 1, 0.1, 450, 6);
    record.Finals["ang"] = Stat(5, 1, 0.2, 350, 4);
    record.Finals["a"] = Stat(2, 0, 0, 500, 2);
    record.Confusions = {{"bang", 'h', 'g', 2}, {"bang", 'b', 'p', 1}, {"ba", 'a', 's', 3}};
    const std::map<AnsiString, int> medians = {{"bang", 800}, {"ba", 1001}};
    const TGrid grid = BuildProgress(kSyllableCodes, record, medians, {}, "2026-12-16").Grid;

    const TCell &bang = CellOf(grid, "bang");
    EXPECT_DOUBLE_EQ(bang.Confidence, Confidence(record.Syllables["bang"], record.Initials["b"],
                                                 record.Finals["ang"], false));
    EXPECT_EQ(bang.Fill, ConfidenceColor(bang.Confidence));
    EXPECT_FALSE(bang.Pale);
    EXPECT_FALSE(bang.Outline);
    EXPECT_EQ(bang.Tip, Ansi("bang  BH\n答题 5 次，出错 1 次（20%）\n"
                             "用时中位数：每音节 800 毫秒，每键 400 毫秒\n"
                             "常把 H 按成 G（2 次）"));

    const TCell &ba = CellOf(grid, "ba");
    EXPECT_TRUE(ba.Pale);
    EXPECT_FALSE(ba.Outline);
    EXPECT_EQ(ba.Fill, PaleColor(ConfidenceColor(ba.Confidence)));
    EXPECT_EQ(ba.Tip, Ansi("ba  BA\n答题 2 次，出错 0 次（0%）\n"
                           "用时中位数：每音节 1001 毫秒，每键 501 毫秒\n"
                           "常把 A 按成 S（3 次）"));

    const TCell &pa = CellOf(grid, "pa");
    EXPECT_TRUE(pa.Outline);
    EXPECT_EQ(pa.Tip, Ansi("pa  PA\n还没有练过"));
    EXPECT_EQ(CellOf(grid, "m").Tip, Ansi("m  无编码\n还没有练过"));

    // Answered, but with no usable time: no time to show.
    record.Syllables["zhang"] = Stat(4, 4, 1, 0, 0);
    EXPECT_EQ(
        CellOf(BuildProgress(kSyllableCodes, record, medians, {}, "2026-12-16").Grid, "zhang").Tip,
        Ansi("zhang  VH\n答题 4 次，出错 4 次（100%）\n用时：没有可用的计时"));

    // Heads: by the part's own confidence, pale while it has fewer than three answers, no colour
    // before the first.
    EXPECT_TRUE(grid.Rows[0].Coloured);
    EXPECT_EQ(grid.Rows[0].Fill, ConfidenceColor(RawConfidence(record.Initials["b"])));
    EXPECT_TRUE(grid.Columns[0].Coloured);
    EXPECT_EQ(grid.Columns[0].Fill, PaleColor(ConfidenceColor(RawConfidence(record.Finals["a"]))));
    EXPECT_FALSE(grid.Rows[1].Coloured); // p
    EXPECT_FALSE(grid.Columns.back().Coloured);
}

TEST(ProgressModel, ASyllableAnsweredThreeTimesIsNoLongerPale)
{
    for (const int n : {2, 3}) {
        TSchemeRecord record;
        record.Syllables["ba"] = Stat(n, 0, 0, 500, n);
        const TGrid grid = BuildProgress(kSyllableCodes, record, {}, {}, "2026-12-16").Grid;
        const TCell &ba = CellOf(grid, "ba");
        EXPECT_EQ(ba.Pale, n < 3) << n;
        const TColor colour = ConfidenceColor(ba.Confidence);
        EXPECT_EQ(ba.Fill, n < 3 ? PaleColor(colour) : colour) << n;
    }
}

// A confusion made in two answers counts two, in the cell's tip as in --stats' misses.
TEST(ProgressModel, AConfusionMadeTwiceCountsTwoInTheTipAndInStats)
{
    TAppFolder folder;
    folder.CopyShippedData();
    folder.Write("py.txt", "zhang\r\n");
    const AnsiString db = folder.Path() + "Morvaunt.db";
    {
        TRecordStore store(db, nullptr);
        for (const int g1 : {800, 900}) {
            TAttempt a;
            a.Scheme = Ansi("鹤氏双拼");
            a.Syllable = "zhang";
            a.Code = "vh";
            a.G1 = g1;
            a.G2 = 400;
            a.Wrong = {{1, 'h', 'g'}};
            store.Add(a);
        }
    }
    TSchemeRecord record;
    AnsiString error;
    ASSERT_TRUE(ReadRecord(db, Ansi("鹤氏双拼"), record, error)) << error;
    const TGrid grid = BuildProgress(kSyllableCodes, record, {}, {}, "2026-12-16").Grid;
    const AnsiString &tip = CellOf(grid, "zhang").Tip;
    EXPECT_NE(tip.find(Ansi("答题 2 次，出错 2 次")), AnsiString::npos) << tip;
    EXPECT_NE(tip.find(Ansi("常把 H 按成 G（2 次）")), AnsiString::npos) << tip;
    std::ostringstream out, err;
    EXPECT_EQ(PrintStats(Ansi("鹤氏双拼"), out, err), 0) << err.str();
    EXPECT_EQ(out.str().rfind("zhang\t2\t2\t", 0), 0u) << out.str();
}

TEST(ProgressModel, GroupsAndTheWeakestEight)
{
    TSchemeRecord record;
    // Mastered: fast and never missed lately; weak: mostly missed; learning: between.
    for (const char *s : {"ba", "pa"})
        record.Syllables[s] = Stat(10, 0, 0, 300, 10);
    record.Syllables["bang"] = Stat(4, 3, 0.75, 900, 1);
    record.Syllables["zhang"] = Stat(10, 3, 0.3, 600, 7);
    record.Syllables["gua"] = Stat(1, 1, 1, 0, 0);
    record.Syllables["jia"] = Stat(2, 1, 0.5, 800, 1);
    record.Syllables["dong"] = Stat(3, 3, 1, 0, 0); // as sure as gua, as often missed, more answers
    const TProgress progress = BuildProgress(kSyllableCodes, record, {}, {}, "2026-12-16");

    // Eleven syllables can be drilled ("ba" is listed twice, "m" has no code).
    EXPECT_EQ(progress.Groups.Mastered, 2);
    EXPECT_EQ(progress.Groups.Weak, 4);
    EXPECT_EQ(progress.Groups.Learning, 1);
    EXPECT_EQ(progress.Groups.Unseen, 4);

    std::vector<AnsiString> weakest;
    for (const TWeakSyllable &item : progress.Weakest) {
        weakest.push_back(item.Syllable + " " + item.Code);
        EXPECT_DOUBLE_EQ(item.Confidence, record.ConfidenceOf(item.Syllable, false));
    }
    // dong and gua (e = 1) first, dong with more answers before gua, then bang, jia, zhang, the
    // mastered ones last, ba before pa as listed; never-answered syllables are not listed.
    EXPECT_EQ(weakest, (std::vector<AnsiString>{"dong DS", "gua GX", "bang BH", "jia JX",
                                                "zhang VH", "ba BA", "pa PA"}));

    // No more than eight, the least confident first.
    std::vector<TSyllableCode> many;
    TSchemeRecord wide;
    for (int i = 0; i < 12; ++i) {
        const AnsiString syllable = "b" + AnsiString(1, char('a' + i));
        many.push_back({syllable, "b" + AnsiString(1, char('a' + i))});
        wide.Syllables[syllable] = Stat(4, 1, 0.05 * i, 400, 3);
    }
    const TProgress capped = BuildProgress(many, wide, {}, {}, "2026-12-16");
    ASSERT_EQ(capped.Weakest.size(), 8u);
    EXPECT_EQ(capped.Weakest.front().Syllable, "bl");
    EXPECT_EQ(capped.Weakest.back().Syllable, "be");
}

TEST(ProgressModel, KeysAreTintedByTheirMissShare)
{
    TSchemeRecord record;
    record.Keys["h"] = Stat(10, 3, 0.3, 500, 7);
    record.Keys["b"] = Stat(4, 0, 0, 400, 4);
    const TProgress progress = BuildProgress(kSyllableCodes, record, {}, {}, "2026-12-16");

    const TKeyHeat &h = progress.Keys[7];
    EXPECT_EQ(h.Answers, 10);
    EXPECT_EQ(h.Misses, 3);
    EXPECT_DOUBLE_EQ(h.Share, 0.3);
    EXPECT_EQ(h.Tint, ConfidenceColor(0.7));
    EXPECT_EQ(progress.Keys[1].Tint, 0x1A9641u);
    EXPECT_EQ(progress.Keys[1].Share, 0);
    EXPECT_EQ(progress.Keys[0].Answers, 0);

    record.Keys[";"] = Stat(4, 1, 0.25, 500, 3);
    const TKeyHeat &semicolon =
        BuildProgress(kSyllableCodes, record, {}, {}, "2026-12-16").Keys[26];
    EXPECT_EQ(semicolon.Answers, 4);
    EXPECT_DOUBLE_EQ(semicolon.Share, 0.25);
}

TEST(ProgressModel, ChartHasTheLastThirtyDaysWithGapsWhereNothingWasAnswered)
{
    TSchemeRecord record;
    record.Days = {{"2026-11-16", 50, 50, 50, 50000}, // thirty days back: left out
                   {"2026-11-17", 4, 4, 4, 8000},
                   {"2026-12-01", 3, 0, 0, 0},
                   {"2026-12-16", 10, 7, 6, 6000}};
    const std::map<AnsiString, int> medians = {
        {"2026-11-16", 900}, {"2026-11-17", 2100}, {"2026-12-16", 1000}};
    const std::vector<TDayPoint> days =
        BuildProgress(kSyllableCodes, record, {}, medians, "2026-12-16").Days;

    ASSERT_EQ(days.size(), 30u);
    EXPECT_EQ(days.front().Day, "2026-11-17");
    EXPECT_EQ(days.front().Attempts, 4);
    EXPECT_DOUBLE_EQ(days.front().CleanShare, 1);
    EXPECT_DOUBLE_EQ(days.front().MedianMs, 2100);
    EXPECT_EQ(days[14].Day, "2026-12-01");
    EXPECT_EQ(days[14].Attempts, 3);
    EXPECT_DOUBLE_EQ(days[14].CleanShare, 0);
    EXPECT_EQ(days[14].MedianMs, -1);
    EXPECT_EQ(days[1].Day, "2026-11-18");
    EXPECT_EQ(days[1].Attempts, 0);
    EXPECT_EQ(days[1].CleanShare, -1);
    EXPECT_EQ(days.back().Day, "2026-12-16");
    EXPECT_DOUBLE_EQ(days.back().CleanShare, 0.7);
    EXPECT_DOUBLE_EQ(days.back().MedianMs, 1000);

    // Across the turn of a month and a year.
    EXPECT_EQ(BuildProgress(kSyllableCodes, record, {}, {}, "2027-01-01").Days.front().Day,
              "2026-12-03");
}

namespace {

// Noon of the test's today, local time, and days before it.
const long long kToday = QDateTime(QDate(2026, 3, 10), QTime(12, 0)).toMSecsSinceEpoch();
constexpr long long kDayMs = 24 * 3600 * 1000;

TAttempt ShownAnswer(const char *syllable, const char *code, int g1, int g2, long long shown,
                     std::vector<TWrongKey> wrong = {}, const char *scheme = "鹤氏双拼")
{
    TAttempt a;
    a.Scheme = Ansi(scheme);
    a.Syllable = syllable;
    a.Code = code;
    a.Shown = shown;
    a.G1 = g1;
    a.G2 = g2;
    a.ActiveMs = std::min(g1, kSessionGapMs) + std::min(g2, kSessionGapMs);
    a.Wrong = std::move(wrong);
    return a;
}

QColor Pixel(QWidget *widget, const QPoint &point)
{
    return widget->grab().toImage().pixelColor(point);
}

// The series of that name in the chart.
QLineSeries *Series(QWidget *chart, const char *name)
{
    for (QChartView *view : chart->findChildren<QChartView *>())
        for (QAbstractSeries *series : view->chart()->series())
            if (series->objectName() == QLatin1String(name))
                return qobject_cast<QLineSeries *>(series);
    return nullptr;
}

} // namespace

// The progress window of a trainer started on the shipped data, over a record written by the
// store beforehand, on a day the seam fixes.
class TProgressWindowTest : public TWindowTest
{
protected:
    void SetUp() override
    {
        folder.CopyShippedData();
        Seam().WallClock = [] { return kToday; };
        TRecordStore store(Db(), nullptr);
        for (int i = 0; i < 3; ++i)
            store.Add(ShownAnswer("bang", "bh", 400, 400, kToday));
        store.Add(ShownAnswer("bang", "bh", 500, 700, kToday, {{1, 'h', 'g'}}));
        store.Add(ShownAnswer("ba", "ba", 600, 600, kToday - 2 * kDayMs));
        store.Add(ShownAnswer("ba", "ba", 700, 800, kToday - 2 * kDayMs - 3600 * 1000));
        store.Add(ShownAnswer("bang", "bh", 400, 400, kToday, {}, "自然码"));
        store.Add(ShownAnswer("ba", "ba", 400, 400, kToday, {{0, 'b', 'n'}}, "自然码"));
        store.Wait();
        ASSERT_FALSE(store.Failed());
    }
    void Open()
    {
        StartWindow();
        form->FormFirstPaint();
        form->mnuProgress.Handle()->trigger();
        window = ProgressWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        delete ProgressWindow();
        TWindowTest::TearDown();
    }
    AnsiString Db() const { return folder.Path() + "Morvaunt.db"; }
    // The row and column of a syllable's cell.
    QPoint Place(const AnsiString &syllable) const
    {
        const TGrid &grid = window->Progress().Grid;
        for (size_t r = 0; r < grid.Cells.size(); ++r)
            for (size_t c = 0; c < grid.Cells[r].size(); ++c)
                if (grid.Cells[r][c].Syllable == syllable)
                    return QPoint(int(c), int(r));
        ADD_FAILURE() << "no cell for " << syllable;
        return QPoint(-1, -1);
    }
    QRect CellRect(const AnsiString &syllable) const
    {
        const QPoint place = Place(syllable);
        return window->Grid()->CellRect(place.y(), place.x());
    }
    int Count(const AnsiString &syllable) const
    {
        const QPoint place = Place(syllable);
        return window->Progress().Grid.Cells[place.y()][place.x()].Stat.n;
    }

    TProgressWindow *window = nullptr;
};

TEST_F(TProgressWindowTest, ShowsTheSchemesNumbersFromItsRecord)
{
    Open();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("学习进度 - 鹤氏双拼"));
    EXPECT_FALSE(window->Message()->isVisible());

    // The grid: every syllable of the list, answered ones coloured by their own record only.
    const TGrid &grid = window->Progress().Grid;
    EXPECT_EQ(grid.Rows.size(), 24u);
    int cells = 0;
    for (const auto &row : grid.Cells)
        cells += int(std::count_if(row.begin(), row.end(),
                                   [](const TCell &cell) { return !cell.Syllable.empty(); }));
    EXPECT_EQ(cells, form->Trainer.Syllables().Count());
    EXPECT_EQ(Count("bang"), 4);
    EXPECT_EQ(Count("ba"), 2);
    EXPECT_EQ(Count("pa"), 0);

    // The time is --stats's median: of 800, 800, 800 and 1200 ms.
    const QString bangTip = QString::fromUtf8("bang  BH\n答题 4 次，出错 1 次（25%）\n"
                                              "用时中位数：每音节 800 毫秒，每键 400 毫秒\n"
                                              "常把 H 按成 G（1 次）");
    EXPECT_EQ(window->Grid()->TipAt(CellRect("bang").center()), bangTip);
    EXPECT_EQ(window->Grid()->TipAt(CellRect("pa").center()),
              QString::fromUtf8("pa  PA\n还没有练过"));

    // Drawn as the model says: full colour, pale, a grey outline with no fill; blank elsewhere.
    const QPoint bang = Place("bang");
    const TCell &bangCell = grid.Cells[bang.y()][bang.x()];
    EXPECT_FALSE(bangCell.Pale);
    EXPECT_EQ(Pixel(window->Grid(), CellRect("bang").center()).rgb() & 0xFFFFFF, bangCell.Fill);
    const QPoint ba = Place("ba");
    EXPECT_TRUE(grid.Cells[ba.y()][ba.x()].Pale);
    EXPECT_EQ(Pixel(window->Grid(), CellRect("ba").center()).rgb() & 0xFFFFFF,
              grid.Cells[ba.y()][ba.x()].Fill);
    EXPECT_EQ(Pixel(window->Grid(), CellRect("pa").center()),
              window->Grid()->palette().color(QPalette::Window));
    EXPECT_EQ(Pixel(window->Grid(), CellRect("pa").topLeft()).rgb() & 0xFFFFFF, 0x999999u);
    // No syllable "bua": a blank in b's row under the column of gua.
    const QRect blank = window->Grid()->CellRect(bang.y(), Place("gua").x());
    EXPECT_TRUE(window->Grid()->TipAt(blank.center()).isEmpty());
    EXPECT_EQ(Pixel(window->Grid(), blank.center()),
              window->Grid()->palette().color(QPalette::Window));

    // Groups and the weakest: two syllables answered under this scheme.
    EXPECT_EQ(window->Progress().Groups.Unseen, form->Trainer.Syllables().Count() - 2);
    EXPECT_EQ(window->Progress().Weakest.size(), 2u);
    EXPECT_TRUE(window->Weakest()->text().contains(QString::fromUtf8("bang BH（错 25%）")));
    EXPECT_TRUE(window->Groups()->text().contains(
        QString::fromUtf8("未练过 %1").arg(form->Trainer.Syllables().Count() - 2)));

    // The keys: H was expected four times and missed once; B six times, never missed.
    const TKeyHeat &h = window->Progress().Keys[7];
    EXPECT_EQ(h.Answers, 4);
    EXPECT_EQ(h.Misses, 1);
    EXPECT_EQ(window->Progress().Keys[1].Answers, 6);
    EXPECT_EQ(window->Progress().Keys[1].Misses, 0);
    EXPECT_EQ(window->Progress().Keys[16].Answers, 0);
    const TKeyInfo &keyH = form->KB->FKeyInfo[7];
    const QPoint inH(keyH.Left + 8, keyH.Top + form->KB->FKeyHeight - 4);
    EXPECT_EQ(window->Heat()->TipAt(inH), QString::fromUtf8("H：该按它 4 次，按错 1 次（25%）"));
    // H is the key picture under a tint of its colour; Q, never expected, is the picture alone.
    window->Tabs()->setCurrentIndex(1);
    const QColor under = form->KB->FNormalBitmap.Image().pixelColor(8, form->KB->FKeyHeight - 4);
    const QColor tint = QColor::fromRgb(QRgb(h.Tint));
    const QColor tinted = Pixel(window->Heat(), inH);
    const auto blend = [](int a, int b) { return (a * 105 + b * 150 + 127) / 255; };
    EXPECT_NEAR(tinted.red(), blend(under.red(), tint.red()), 2);
    EXPECT_NEAR(tinted.green(), blend(under.green(), tint.green()), 2);
    EXPECT_NEAR(tinted.blue(), blend(under.blue(), tint.blue()), 2);
    const TKeyInfo &keyQ = form->KB->FKeyInfo[16];
    EXPECT_EQ(Pixel(window->Heat(), QPoint(keyQ.Left + 8, keyQ.Top + form->KB->FKeyHeight - 4)), under);

    // The chart, made when its page is first shown.
    EXPECT_EQ(window->Chart(), nullptr);
    window->Tabs()->setCurrentIndex(2);
    ASSERT_NE(window->Chart(), nullptr);
    QLineSeries *attempts = Series(window->Chart(), "attempts");
    QLineSeries *clean = Series(window->Chart(), "cleanShare");
    QLineSeries *time = Series(window->Chart(), "medianMs");
    ASSERT_TRUE(attempts && clean && time);
    // A point for each day with answers and none for the days between, in this chart too.
    ASSERT_EQ(attempts->count(), 2);
    EXPECT_EQ(attempts->at(0).y(), 2);
    EXPECT_EQ(attempts->at(1).y(), 4);
    EXPECT_NEAR(attempts->at(1).x() - attempts->at(0).x(), 2.0 * kDayMs, 3600 * 1000);
    ASSERT_EQ(clean->count(), 2);
    EXPECT_EQ(clean->at(0).y(), 100);
    EXPECT_EQ(clean->at(1).y(), 75);
    ASSERT_EQ(time->count(), 2);
    // Medians of whole times, the answer with a wrong key included: 1200 and 1500 two days
    // ago, 800, 800, 800 and 1200 today.
    EXPECT_EQ(time->at(0).y(), 1350);
    EXPECT_EQ(time->at(1).y(), 800);
    // 字/分: two answers in 2.7 s two days ago, four in 3.6 s today.
    QLineSeries *speed = Series(window->Chart(), "perMinute");
    ASSERT_TRUE(speed);
    ASSERT_EQ(speed->count(), 2);
    EXPECT_NEAR(speed->at(0).y(), 2 * 60.0 / 2.7, 1e-9);
    EXPECT_NEAR(speed->at(1).y(), 4 * 60.0 / 3.6, 1e-9);
}

// The ; key is on the heat map where the scheme puts something on it, as on the keyboard.
TEST_F(TProgressWindowTest, TheSemicolonKeyIsOnTheMapOnlyWhereTheSchemeUsesIt)
{
    Open();
    const int lettersOnly = window->Heat()->sizeHint().width();
    EXPECT_EQ(window->Heat()->TipAt(QPoint(form->KB->FKeyInfo[26].Left + 8, form->KB->FKeyInfo[26].Top + 8)),
              QString());
    delete ProgressWindow();
    TearDown();

    folder.Write("Morvaunt.ini", Ansi("[常规]\r\n编码方案=微软双拼\r\n"));
    {
        TRecordStore store(Db(), nullptr);
        store.Add(ShownAnswer("xing", "x;", 400, 400, kToday, {{1, ';', 'l'}}, "微软双拼"));
        store.Add(ShownAnswer("xing", "x;", 400, 400, kToday, {}, "微软双拼"));
    }
    Open();
    EXPECT_EQ(window->Heat()->sizeHint().width(), lettersOnly + 30); // one key and a gap more
    const TKeyInfo &key = form->KB->FKeyInfo[26];
    EXPECT_EQ(window->Heat()->TipAt(QPoint(key.Left + 8, key.Top + form->KB->FKeyHeight - 4)),
              QString::fromUtf8(";：该按它 2 次，按错 1 次（50%）"));
}

TEST_F(TProgressWindowTest, ASecondClickRaisesTheSameWindowWithTheNewAnswers)
{
    Open();
    const auto windows = [] {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            count += widget->windowTitle().startsWith(QString::fromUtf8("学习进度")) &&
                     widget->isVisible();
        return count;
    };
    EXPECT_EQ(windows(), 1);

    // Answer the syllable shown, then ask again: the same window, now counting that answer.
    const AnsiString syllable = form->lbl1.Caption();
    const int before = Count(syllable);
    QTest::keyClicks(Box(), form->Expected().c_str());
    form->mnuProgress.Handle()->trigger();
    EXPECT_EQ(ProgressWindow(), window);
    EXPECT_EQ(windows(), 1);
    EXPECT_EQ(Count(syllable), before + 1);

    // Closed, it goes; the next click makes a new one.
    window->close();
    QApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ProgressWindow(), nullptr);
    form->mnuProgress.Handle()->trigger();
    ASSERT_NE(ProgressWindow(), nullptr);
    EXPECT_EQ(windows(), 1);
}

// The real question box: Enter presses Yes, unless the question destroys something (clearing the
// record), where it presses No.
TEST(MessageBox, EnterPressesNoWhereNoIsTheDefault)
{
    for (unsigned defaultNo : {0u, unsigned(MB_DEFBUTTON2)}) {
        QTimer::singleShot(0, [] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return ADD_FAILURE() << "no question box";
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(MessageBox(Ansi("清除吗？"), "", MB_YESNO | MB_ICONQUESTION | defaultNo),
                  defaultNo ? IDNO : IDYES);
    }
}

TEST_F(TProgressWindowTest, ClearingAsksFirstAndRemovesOnlyThisSchemesRecord)
{
    Open();
    Seam().MessageBoxAnswer = IDNO;
    const auto read = [this](const char *scheme) {
        TSchemeRecord record;
        AnsiString error;
        EXPECT_TRUE(ReadRecord(Db(), Ansi(scheme), record, error)) << error;
        return record;
    };

    // No: nothing changes.
    QTest::mouseClick(window->ClearButton(), Qt::LeftButton);
    ASSERT_EQ(seam.Messages.size(), 1u);
    EXPECT_NE(seam.Messages[0].Text.find(Ansi("鹤氏双拼")), AnsiString::npos);
    EXPECT_EQ(seam.Messages[0].Flags, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(read("鹤氏双拼").Syllables.at("bang").n, 4);
    EXPECT_EQ(Count("bang"), 4);

    // Yes: this scheme's record is gone, on the disk and in the window; the other one is whole.
    Seam().MessageBoxAnswer = IDYES;
    QTest::mouseClick(window->ClearButton(), Qt::LeftButton);
    EXPECT_EQ(seam.Messages.size(), 2u);
    const TSchemeRecord cleared = read("鹤氏双拼");
    EXPECT_TRUE(cleared.Syllables.empty());
    EXPECT_TRUE(cleared.Keys.empty());
    EXPECT_TRUE(cleared.Days.empty());
    EXPECT_TRUE(cleared.Confusions.empty());
    EXPECT_EQ(cleared.Draws, 0);
    EXPECT_EQ(Count("bang"), 0);
    EXPECT_EQ(window->Progress().Weakest.size(), 0u);
    EXPECT_EQ(seam.Messages.size(), 2u); // no message after the question

    const TSchemeRecord other = read("自然码");
    EXPECT_EQ(other.Syllables.at("bang").n, 1);
    EXPECT_EQ(other.Syllables.at("ba").m, 1);
    EXPECT_EQ(other.Confusions.size(), 1u);
    EXPECT_EQ(other.Draws, 2);

    // The drill records on into the same file afterwards.
    const AnsiString syllable = form->lbl1.Caption();
    QTest::keyClicks(Box(), form->Expected().c_str());
    form->mnuProgress.Handle()->trigger();
    EXPECT_EQ(Count(syllable), 1);
}

TEST_F(TProgressWindowTest, ARecordThatCannotBeReadIsSaidAndNothingIsCleared)
{
    folder.Write("Morvaunt.db", "not a database, but someone's text\n");
    Open();
    EXPECT_TRUE(window->Message()->isVisibleTo(window));
    EXPECT_TRUE(window->Message()->text().contains(QStringLiteral("Morvaunt.db")));
    EXPECT_EQ(Count("bang"), 0);
    EXPECT_FALSE(window->ClearButton()->isEnabled());
    window->close();
    form->Close();
    QFile file(ToUnicode(Db()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a database, but someone's text\n"));
}

TEST_F(TProgressWindowTest, EscapeAndTheCloseButtonCloseIt)
{
    Open();
    EXPECT_EQ(window->CloseButton()->text(), QString::fromUtf8("关闭"));
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close button");
        if (!window) {
            form->mnuProgress.Handle()->trigger();
            window = ProgressWindow();
            ASSERT_NE(window, nullptr);
        }
        QApplication::setActiveWindow(window);
        window->Tabs()->setFocus();
        if (escape)
            QTest::keyClick(window->Tabs(), Qt::Key_Escape);
        else
            QTest::mouseClick(window->CloseButton(), Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ProgressWindow(), nullptr);
        EXPECT_TRUE(form->Handle()->isVisible()); // the trainer goes on
        window = nullptr;
    }
}

// It opens over the trainer's window, centred on it as far as the screen allows; a second click
// leaves it where the learner put it.
TEST_F(TProgressWindowTest, OpensCentredOverTheTrainer)
{
    StartWindow();
    QWidget *trainer = form->Handle();
    for (const QPoint at : {QPoint(60, 40), QPoint(0, 0)}) {
        trainer->move(at);
        form->mnuProgress.Handle()->trigger();
        window = ProgressWindow();
        ASSERT_NE(window, nullptr);
        const QRect frame = window->frameGeometry(), over = trainer->frameGeometry();
        const QRect area = window->screen()->availableGeometry();
        const auto expected = [](int centre, int size, int low, int high) {
            return std::max(low, std::min(centre - size / 2, high - size + 1));
        };
        EXPECT_NEAR(frame.left(),
                    expected(over.center().x(), frame.width(), area.left(), area.right()), 1);
        EXPECT_NEAR(frame.top(),
                    expected(over.center().y(), frame.height(), area.top(), area.bottom()), 1);
        window->move(frame.topLeft() + QPoint(7, 5));
        const QPoint moved = window->pos();
        form->mnuProgress.Handle()->trigger();
        EXPECT_EQ(window->pos(), moved);
        delete window;
    }
}

// Each tab says what its colours, pale cells and outlines mean, and draws them as the tab does.
TEST_F(TProgressWindowTest, EveryTabHasALegend)
{
    Open();
    ASSERT_EQ(window->Tabs()->count(), 3);
    const char *const expected[][2] = {
        {"0 薄弱", "灰框、没有颜色：还没练过。"},
        {"100% 总是按错", "没有颜色的键：还没有以它为答案的题。"},
        {"无错答对的比例", "用时的中位数"},
    };
    for (int tab = 0; tab < 3; ++tab) {
        TLegend *legend = window->Legend(tab);
        ASSERT_NE(legend, nullptr);
        EXPECT_TRUE(window->Tabs()->widget(tab)->isAncestorOf(legend)) << tab;
        const QString all = legend->Texts().join('\n');
        for (const char *text : expected[tab])
            EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << tab << ": " << text;
    }
    EXPECT_TRUE(window->Legend(0)->Texts().join('\n').contains(QString::fromUtf8("不到 3 次")));

    // The syllables' scale runs red to green; the keys' scale, of misses, green to red.
    window->Tabs()->setCurrentIndex(0);
    const QImage scale = window->Legend(0)->grab().toImage();
    EXPECT_EQ(scale.pixel(4, 8) & 0xFFFFFF, ConfidenceColor(0));
    EXPECT_EQ(scale.pixel(4 + 239, 8) & 0xFFFFFF, ConfidenceColor(1));
    window->Tabs()->setCurrentIndex(1);
    const QImage misses = window->Legend(1)->grab().toImage();
    EXPECT_EQ(misses.pixel(4, 8) & 0xFFFFFF, ConfidenceColor(1));
    EXPECT_EQ(misses.pixel(4 + 239, 8) & 0xFFFFFF, ConfidenceColor(0));
}

// At the size it opens, every legend has its full width inside the window, and no axis label of
// the charts is cut to "...".
TEST_F(TProgressWindowTest, ReadableAtTheSizeItOpens)
{
    Open();
    for (int tab = 0; tab < 3; ++tab) {
        window->Tabs()->setCurrentIndex(tab);
        QApplication::processEvents();
        TLegend *legend = window->Legend(tab);
        EXPECT_GE(legend->width(), legend->sizeHint().width()) << tab;
        EXPECT_LE(legend->mapTo(window, QPoint(legend->width(), 0)).x(), window->width()) << tab;
    }
    // Each chart's axis labels: how many there are, and those cut short.
    auto labels = [this](int &cut) {
        int count = 0;
        cut = 0;
        for (QChartView *view : window->Chart()->findChildren<QChartView *>())
            for (QGraphicsItem *item : view->scene()->items())
                if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible()) {
                    const QString label = text->toPlainText();
                    count += !label.isEmpty();
                    cut += label.contains(QStringLiteral("...")) || label.contains(QChar(0x2026));
                }
        return count;
    };
    ASSERT_NE(window->Chart(), nullptr);
    int cut = 0;
    EXPECT_GE(labels(cut), 4 * (4 + 5)); // four charts, each with its dates and its values
    EXPECT_EQ(cut, 0);
    // The check sees a label cut short: a chart squeezed as the charts were before.
    QChartView *squeezed = window->Chart()->findChildren<QChartView *>().front();
    squeezed->setFixedSize(260, 110);
    QApplication::processEvents();
    labels(cut);
    EXPECT_GT(cut, 0);
}

// Under 课程 the keys' page shows the course's keys in order and the way to the next; outside it,
// nothing.
TEST_F(TProgressWindowTest, TheKeysPageShowsTheCourseUnderTheCourse)
{
    Open();
    window->Tabs()->setCurrentIndex(1);
    EXPECT_FALSE(window->Course()->isVisibleTo(window));
    TearDown();
    folder.Write("Morvaunt.ini", Ansi("[常规]\r\n选题方式=课程\r\n"));
    Open();
    window->Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(window->Course()->isVisibleTo(window));
    const QString text = window->Course()->text();
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("课程第 1 级，键按开放的顺序：已开 "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("；下一键 "))) << text.toStdString();
    EXPECT_EQ(text, ToUnicode(form->Trainer.Asker().CourseFocus().CourseKeysText()));
}

TEST_F(TProgressWindowTest, TheShareOfCleanAnswersIsOnAnAxisFromZeroToAHundred)
{
    Open();
    window->Tabs()->setCurrentIndex(2);
    ASSERT_NE(window->Chart(), nullptr);
    QLineSeries *clean = Series(window->Chart(), "cleanShare");
    ASSERT_NE(clean, nullptr);
    const QList<QAbstractAxis *> axes = clean->attachedAxes();
    const auto vertical = std::find_if(axes.begin(), axes.end(), [](QAbstractAxis *axis) {
        return axis->orientation() == Qt::Vertical;
    });
    ASSERT_NE(vertical, axes.end());
    auto *axis = qobject_cast<QValueAxis *>(*vertical);
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->min(), 0);
    EXPECT_EQ(axis->max(), 100);
}
