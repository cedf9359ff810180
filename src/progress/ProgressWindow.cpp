/*
 * Keeps a single progress window, fed by the trainer through a TProgressSource of data and
 * callbacks. ShowProgress fills that source and makes the window, or reloads the one already open.
 * Reload reads the record file, has BuildProgress turn it into plain data and hands the parts to
 * the views; the constructor ends with it and clearing the record runs it again. The chart is made
 * only when its tab is first shown, by a library loaded at that moment, and is thrown away
 * whenever the data is reloaded.
 */
#include "progress/ProgressWindow.h"

#include "session/Trainer.h"

#include "core/Keyboard.h"
#include "core/Paths.h"
#include "progress/Progress.h"
#include "record/Recorder.h"
#include "record/RecordStore.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Files.h"
#include "toolkit/StringList.h"
#include "toolkit/System.h"
#include "toolkit/Timer.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibrary>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Falls back to null by itself when the window is deleted, which closing it does; a plain pointer
// would be left dangling for the next ShowProgress.
QPointer<TProgressWindow> OpenWindow;

// Rounds to the nearest whole number, halves upwards: 0.125 gives 13%. The share must be a number,
// so callers keep a zero divisor out.
QString Percent(double share)
{
    return QString::number(std::lround(100 * share)) + '%';
}

QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Made without a parent: it belongs to nobody until the caller puts it into a layout.
TLegend *SyllableLegend()
{
    auto *legend = new TLegend;
    legend->AddScale(false, Utf8("0 薄弱"), Utf8("0.5"), Utf8("1 熟练"));
    legend->AddText(Utf8("格子的颜色：对这个音节的把握，由红经黄到绿。"));
    legend->AddSwatch(true, PaleColor(ConfidenceColor(0.75)), false,
                      Utf8("浅色：练过不到 3 次，颜色还说明不了多少。"));
    legend->AddSwatch(false, 0, true, Utf8("灰框、没有颜色：还没练过。"));
    // Neither filled nor outlined: the swatch's empty place is itself the sample, and the text
    // stays in line with the others.
    legend->AddSwatch(false, 0, false, Utf8("空白：没有这个音节。"));
    legend->AddText(Utf8("左边的声母、上边的韵母按它们自己的把握着色，还没练过的不着色；"
                         "韵母上方的字母是它的键，同一个键的韵母排在一起。"));
    return legend;
}

TLegend *KeyLegend()
{
    auto *legend = new TLegend;
    // Falling, because here a low share is the good end: 0% is drawn in the colour of confidence
    // 1.
    legend->AddScale(true, Utf8("0% 从不按错"), Utf8("50%"), Utf8("100% 总是按错"));
    legend->AddText(Utf8("键的颜色：以它为答案的题中按错的比例，键角的数字就是这个比例。"));
    legend->AddText(Utf8("没有颜色的键：还没有以它为答案的题。"));
    return legend;
}

TLegend *DayLegend()
{
    auto *legend = new TLegend;
    legend->AddText(Utf8("每个有答题的日子一个点，没有答题的日子没有点。"));
    legend->AddText(Utf8("每天答题数：当天答了多少个音节。"));
    legend->AddText(Utf8("无错答对的比例：当天的答题中一个键也没按错的比例，纵轴从 0 到 100%。"));
    legend->AddText(Utf8("用时的中位数：当天计时可用的答题中，一个音节从出现到答对所用的时间。"));
    legend->AddText(Utf8("每天的速度：当天答对的音节数除以练习的时间（字/分），"
                         "两次按键之间超过 5 秒的部分不算。"));
    return legend;
}

// The window's place: its frame centred over the trainer's window, but on the screen. Its frame is
// not known before it is shown; the window manager gives it the trainer's borders.
void CentreOver(QWidget *window, const QWidget *over)
{
    // The size must be settled first, since the centring below starts from it.
    window->adjustSize();
    const QRect outer = over->frameGeometry(), inner = over->geometry();
    // The trainer's borders are added round the inner size: with 8 pixels at the sides and bottom
    // and 30 at the top, 600 by 400 becomes 616 by 438.
    QRect frame = window->geometry().adjusted(outer.left() - inner.left(), outer.top() - inner.top(),
                                              outer.right() - inner.right(),
                                              outer.bottom() - inner.bottom());
    frame.moveCenter(outer.center());
    if (const QScreen *screen = over->screen()) {
        const QRect area = screen->availableGeometry();
        // The left and top limits are applied last, so a window larger than the screen keeps its
        // title bar and left edge in sight and runs off at the right or bottom.
        frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width())));
        frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height())));
    }
    // For a top-level window, move places the frame and not the inner area, so the frame's corner
    // is the one to pass.
    window->move(frame.topLeft());
}

// The chart's library, loaded on first use and kept for the rest of the run.
TCreateDayChart DayChartEntry(QString &error)
{
    // The path is worked out once, on the first call. Resolving loads the library if need be and
    // gives null when the file or the entry is missing; error is set only then. The cast checks
    // nothing, so the library must be built with the same TCreateDayChart and the same types
    // behind it.
    static QLibrary library(ToUnicode(LibraryFolder()) + QLatin1String(kDayChartLibrary));
    const auto entry = reinterpret_cast<TCreateDayChart>(library.resolve(kDayChartEntry));
    if (!entry)
        error = library.errorString();
    return entry;
}

} // namespace

// Builds all the widgets first, then calls Reload, which writes to nearly all of them; a widget
// that Reload uses must therefore be made before the last line. The body reads FSource, as source
// has been moved from.
TProgressWindow::TProgressWindow(TProgressSource source, QWidget *parent)
    : QWidget(parent, Qt::Window), FSource(std::move(source))
{
    setWindowTitle(QString::fromUtf8("学习进度 - ") + ToUnicode(FSource.Scheme));

    FGrid = new TGridView;
    FGroups = new QLabel;
    FWeakest = new QLabel;
    // Left to guess, the label could take a text for markup; as rich text it would also lose the
    // line breaks that Reload puts in.
    FWeakest->setTextFormat(Qt::PlainText);
    FWeakest->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *syllables = new QWidget;
    auto *syllableLayout = new QVBoxLayout(syllables);
    syllableLayout->addWidget(FGrid, 0, Qt::AlignLeft | Qt::AlignTop);
    // The numbers and the legend side by side under the grid, so that the window fits a small
    // screen.
    auto *numbers = new QVBoxLayout;
    numbers->addWidget(FGroups);
    numbers->addWidget(FWeakest);
    numbers->addStretch();
    auto *underGrid = new QHBoxLayout;
    underGrid->addLayout(numbers);
    FLegends[0] = SyllableLegend();
    underGrid->addWidget(FLegends[0], 0, Qt::AlignTop);
    syllableLayout->addLayout(underGrid);
    syllableLayout->addStretch();

    // The keys' places and picture are fixed here for the window's life; Reload changes only the
    // heat.
    FHeat = new THeatView(FSource.KeyFaces, FSource.KeySize, FSource.KeyImage);
    FHeat->setMinimumSize(FHeat->sizeHint()); // every key in sight
    auto *keys = new QWidget;
    auto *keyLayout = new QVBoxLayout(keys);
    FCourse = new QLabel;
    FCourse->setWordWrap(true);
    // It wraps to the window's width rather than widening it.
    FCourse->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Stays out of the layout until SetCourse gives it a text.
    FCourse->setVisible(false);
    keyLayout->addWidget(FCourse);
    keyLayout->addWidget(FHeat);
    FLegends[1] = KeyLegend();
    keyLayout->addWidget(FLegends[1]);
    keyLayout->addStretch();

    FChartPage = new QWidget;
    auto *chartLayout = new QVBoxLayout(FChartPage);
    FLegends[2] = DayLegend();
    chartLayout->addWidget(FLegends[2]);
    // The charts' room is kept before they are made, so that the window opens big enough.
    FChartRoom = new QWidget;
    FChartRoom->setMinimumSize(kDayChartsWidth, kDayChartsHeight);
    // Constructing the layout with the widget installs it there, which is why it is reached
    // through layout() afterwards. With no margins, the chart gets the whole of the reserved room.
    new QVBoxLayout(FChartRoom);
    FChartRoom->layout()->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(FChartRoom, 1);

    FTabs = new QTabWidget;
    FTabs->addTab(syllables, QString::fromUtf8("音节(&S)"));
    FTabs->addTab(keys, QString::fromUtf8("按键(&K)"));
    FTabs->addTab(FChartPage, QString::fromUtf8("最近 30 天(&D)"));
    // Compares the page and not its number, so the tabs can be reordered freely.
    connect(FTabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (FTabs->widget(index) == FChartPage)
            ShowChart();
    });

    FMessage = new QLabel;
    FMessage->setWordWrap(true);
    FMessage->setVisible(false);
    FClear = new QPushButton(QString::fromUtf8("清除本方案的记录(&C)..."));
    FClear->setAutoDefault(false);
    connect(FClear, &QPushButton::clicked, this, [this] { ClearRecord(); });
    FClose = new QPushButton(QString::fromUtf8("关闭"));
    FClose->setAutoDefault(false);
    connect(FClose, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window wherever the focus is in it, as it closes a dialog.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FMessage, 1);
    buttons->addStretch();
    buttons->addWidget(FClear);
    buttons->addWidget(FClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FTabs);
    layout->addLayout(buttons);
    Reload();
}

// Reads everything afresh and refills each view, so it can be called at any time after
// construction.
void TProgressWindow::Reload()
{
    // This has to precede the reads, as it waits for the store that writes the file. Without a
    // store there is nothing to wait for.
    if (FSource.Flush)
        FSource.Flush();
    TSchemeRecord record;
    AnsiString error;
    std::map<AnsiString, int> medians, dayMedians;
    // Local midnight 29 days before today, which with today itself makes the 30 days of the chart.
    const long long since = QDate::fromString(QString::fromStdString(FSource.Today), Qt::ISODate)
                                .addDays(1 - kChartDays)
                                .startOfDay()
                                .toMSecsSinceEpoch();
    // The first read to fail ends the chain, so error speaks of that one and the later maps stay
    // empty. The views are still filled from what there is, with the message beside the buttons.
    const bool read =
        ReadRecord(FSource.RecordFile, FSource.Scheme, record, error) &&
        ReadMedianTimes(FSource.RecordFile, FSource.Scheme, medians, error) &&
        ReadDayMedians(FSource.RecordFile, FSource.Scheme, since, dayMedians, error);
    FProgress = BuildProgress(FSource.Syllables, record, medians, dayMedians, FSource.Today);
    FMessage->setText(read ? QString() : ToUnicode(error));
    FMessage->setVisible(!read);
    // A record that cannot be read is no record to clear either.
    FClear->setEnabled(FSource.Clear && read);

    FGrid->SetGrid(FProgress.Grid);
    FHeat->SetHeat(FProgress.Keys);
    const TGroupCounts &groups = FProgress.Groups;
    FGroups->setText(QString::fromUtf8("已掌握 %1　　学习中 %2　　薄弱 %3　　未练过 %4")
                         .arg(groups.Mastered)
                         .arg(groups.Learning)
                         .arg(groups.Weak)
                         .arg(groups.Unseen));
    // Three a line, each with its code and how often it was missed: narrow enough to leave the
    // legend beside them its width.
    QString weakest = QString::fromUtf8("最薄弱的音节：");
    // A new line starts before the items at 3 and 6, so the full eight stand as 3, 3 and 2. Each
    // item needs at least one answer, as its misses are divided by its answers: 2 of 8 gives 25%.
    // The syllable and code are filled in by one arg call, so a percent sign in the first is not
    // taken for a place marker.
    for (size_t i = 0; i < FProgress.Weakest.size(); ++i) {
        const TWeakSyllable &item = FProgress.Weakest[i];
        weakest += (i > 0 && i % 3 == 0 ? QStringLiteral("\n") : QString()) +
                   QStringLiteral("%1 %2").arg(ToUnicode(item.Syllable), ToUnicode(item.Code)) +
                   QString::fromUtf8("（错 %1）　").arg(Percent(double(item.Stat.m) / item.Stat.n));
    }
    if (FProgress.Weakest.empty())
        weakest += QString::fromUtf8("还没有答过题");
    FWeakest->setText(weakest);

    // The chart was made from the former days, so it is replaced and not updated. With its tab in
    // sight the new one is made at once, otherwise when the tab is next chosen.
    if (FChart) {
        delete FChart;
        FChart = nullptr;
        if (FTabs->currentWidget() == FChartPage)
            ShowChart();
    }
}

void TProgressWindow::SetCourse(const AnsiString &text)
{
    FCourse->setText(ToUnicode(text));
    // An empty text hides the label, so that it leaves no gap above the keys.
    FCourse->setVisible(!text.empty());
}

void TProgressWindow::ShowChart()
{
    // Makes the chart at most once between two reloads, however often the tab is chosen.
    if (FChart)
        return;
    QString error;
    const TCreateDayChart create = DayChartEntry(error);
    // If the library fails, a label with the reason takes the chart's place in FChart; it is then
    // laid out and deleted like a chart, and loading is tried again only after a reload.
    FChart = create ? create(FProgress.Days, FChartRoom)
                    : new QLabel(QString::fromUtf8("无法载入图表：") + error, FChartRoom);
    FChartRoom->layout()->addWidget(FChart);
}

void TProgressWindow::ClearRecord()
{
    // Calling an empty function object would throw.
    if (!FSource.Clear)
        return;
    const AnsiString question =
        Ansi("清除方案“") + FSource.Scheme +
        Ansi("”的全部学习记录吗？\r\n清除后无法恢复；其他方案的记录不受影响。");
    // The second button, No, is the default, so a hasty Enter erases nothing.
    if (MessageBox(question, Ansi("学习进度"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    if (!FSource.Clear())
        MessageBox(Ansi("学习记录文件不可用，记录没有清除。"), Ansi("学习进度"), MB_OK);
    // Runs after a failure too, so the window shows what the file really holds.
    Reload();
}

TProgressWindow *ProgressWindow()
{
    // Null while no window is open.
    return OpenWindow.data();
}

void ShowProgress(const TProgressRequest &request)
{
    // An open window keeps the source it was made with: of the request, only Course is used below.
    if (OpenWindow) {
        OpenWindow->Reload();
    } else {
        TProgressSource source;
        source.Scheme = request.Scheme;
        source.RecordFile = request.RecordFile;
        // The day as the record counts days: local time by the wall clock.
        source.Today = QDateTime::fromMSecsSinceEpoch(WallClockMs())
                           .date()
                           .toString(Qt::ISODate)
                           .toStdString();
        // A null WholeSyllables leaves all of them unmarked.
        for (const auto &[syllable, code] : request.Syllables)
            source.Syllables.push_back(
                {syllable, code,
                 request.WholeSyllables && request.WholeSyllables->IndexOf(syllable) >= 0});
        // Without keys the picture stays empty, with no face to draw or to point at.
        if (const TKB *keys = request.Keys) {
            // The keys the picture shows: the ; key only where the scheme uses it.
            for (int slot = 0; slot < (keys->FSemicolonKey ? kKeyCount : kSemicolonSlot); ++slot) {
                const TKeyInfo &info = keys->FKeyInfo[slot];
                TKeyFace face{info.Left, info.Top, info.Letter, {}};
                for (int p = 0; p < info.Parts.Count(); ++p)
                    face.Parts << ToUnicode(info.Parts[p]);
                // Added in slot order, so a face's index is its key slot, as THeatView expects.
                // The ; key has the last slot, so leaving it out shifts no other.
                source.KeyFaces.push_back(face);
            }
            source.KeySize = QSize(keys->FKeyWidth, keys->FKeyHeight);
            source.KeyImage = keys->FNormalBitmap.Image();
        }
        // The store is asked for at each use: the window may outlive a store that is closed.
        TRecorder *recorder = request.Recorder;
        // Without a store both callbacks stay empty: Reload then skips the wait and the clear
        // button is disabled.
        if (recorder && recorder->Store()) {
            // Holds the recorder's pointer and not the request, which is gone by the time this
            // runs. The recorder itself must outlive the window.
            source.Flush = [recorder] {
                if (TRecordStore *store = recorder->Store())
                    store->Wait();
            };
            source.Clear = [recorder, scheme = request.Scheme, cleared = request.Cleared] {
                TRecordStore *store = recorder->Store();
                if (!store || !store->Clear(scheme))
                    return false;
                // Told only after the store has cleared the scheme; a false result above makes
                // ClearRecord show its message instead.
                if (cleared)
                    cleared();
                return true;
            };
        }
        OpenWindow = new TProgressWindow(std::move(source),
                                         request.Owner ? request.Owner->Handle() : nullptr);
        OpenWindow->setAttribute(Qt::WA_DeleteOnClose);
        // Set before the centring, because a course text adds to the height that CentreOver
        // measures.
        OpenWindow->SetCourse(request.Course);
        if (request.Owner)
            CentreOver(OpenWindow, request.Owner->Handle());
    }
    // This is the call that brings a window already open up to date.
    OpenWindow->SetCourse(request.Course);
    OpenWindow->show();
    OpenWindow->raise();
    OpenWindow->activateWindow();
}

// Gathers the request from the trainer's current scheme, asking the scheme for each syllable's
// code.
void ShowProgress(TForm &owner, TTrainer &trainer, const TKB *keys)
{
    TProgressRequest request;
    request.Owner = &owner;
    const TScheme &scheme = trainer.Scheme();
    request.Scheme = scheme.Name;
    request.RecordFile = trainer.RecordFile;
    const TStringList &syllables = trainer.Syllables();
    for (int i = 0; i < syllables.Count(); ++i)
        request.Syllables.emplace_back(syllables[i], scheme.Code(syllables[i]));
    // Only looked at while ShowProgress runs, so pointing into the scheme is enough.
    request.WholeSyllables = &scheme.Syllables;
    request.Keys = keys;
    request.Recorder = &trainer.Recorder();
    // Kept by the window for its clear button, so the trainer must live at least as long as the
    // window.
    request.Cleared = [&trainer] { trainer.RecordCleared(); };
    request.Course = trainer.Asker().CourseFocus().CourseKeysText();
    ShowProgress(request);
}
