#include "progress/ProgressWindow.h"

#include "Keyboard.h"
#include "Paths.h"
#include "progress/Progress.h"
#include "record/Recorder.h"
#include "record/RecordStore.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Files.h"
#include "toolkit/System.h"
#include "toolkit/Timer.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibrary>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

QPointer<TProgressWindow> OpenWindow;

QString Percent(double share)
{
    return QString::number(std::lround(100 * share)) + '%';
}

// The chart's library, loaded on first use and kept for the rest of the run.
TCreateDayChart DayChartEntry(QString &error)
{
    static QLibrary library(ToUnicode(LibraryFolder()) + QLatin1String(kDayChartLibrary));
    const auto entry = reinterpret_cast<TCreateDayChart>(library.resolve(kDayChartEntry));
    if (!entry)
        error = library.errorString();
    return entry;
}

} // namespace

TProgressWindow::TProgressWindow(TProgressSource source, QWidget *parent)
    : QWidget(parent, Qt::Window), FSource(std::move(source))
{
    setWindowTitle(QString::fromUtf8("学习进度 - ") + ToUnicode(FSource.Scheme));

    FGrid = new TGridView;
    FGroups = new QLabel;
    FWeakest = new QLabel;
    FWeakest->setTextFormat(Qt::PlainText);
    FWeakest->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *syllables = new QWidget;
    auto *syllableLayout = new QVBoxLayout(syllables);
    syllableLayout->addWidget(FGrid, 0, Qt::AlignLeft | Qt::AlignTop);
    syllableLayout->addWidget(FGroups);
    syllableLayout->addWidget(FWeakest);
    syllableLayout->addStretch();

    FHeat = new THeatView(FSource.KeyFaces, FSource.KeySize, FSource.KeyImage);
    auto *keys = new QWidget;
    auto *keyLayout = new QVBoxLayout(keys);
    keyLayout->addWidget(new QLabel(QString::fromUtf8(
        "每个键的颜色：以它为答案的题中按错的比例，红多绿少。没有颜色的键还没有以它为答案的题。")));
    keyLayout->addWidget(FHeat);
    keyLayout->addStretch();

    FChartPage = new QWidget;
    new QVBoxLayout(FChartPage);

    FTabs = new QTabWidget;
    FTabs->addTab(syllables, QString::fromUtf8("音节(&S)"));
    FTabs->addTab(keys, QString::fromUtf8("按键(&K)"));
    FTabs->addTab(FChartPage, QString::fromUtf8("最近 30 天(&D)"));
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
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FMessage, 1);
    buttons->addStretch();
    buttons->addWidget(FClear);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FTabs);
    layout->addLayout(buttons);
    Reload();
}

void TProgressWindow::Reload()
{
    if (FSource.Flush)
        FSource.Flush();
    TSchemeRecord record;
    AnsiString error;
    std::map<AnsiString, int> medians;
    const long long since = QDate::fromString(QString::fromStdString(FSource.Today), Qt::ISODate)
                                .addDays(1 - kChartDays)
                                .startOfDay()
                                .toMSecsSinceEpoch();
    const bool read =
        ReadRecord(FSource.RecordFile, FSource.Scheme, record, error) &&
        ReadDayMedians(FSource.RecordFile, FSource.Scheme, since, medians, error);
    FProgress = BuildProgress(FSource.Syllables, record, medians, FSource.Today);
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
    // Four a line, each with its code and how often it was missed.
    QString weakest = QString::fromUtf8("最薄弱的音节：");
    for (size_t i = 0; i < FProgress.Weakest.size(); ++i) {
        const TWeakSyllable &item = FProgress.Weakest[i];
        weakest += (i == 4 ? QStringLiteral("\n") : QString()) +
                   QStringLiteral("%1 %2").arg(ToUnicode(item.Syllable), ToUnicode(item.Code)) +
                   QString::fromUtf8("（错 %1）　").arg(Percent(double(item.Stat.m) / item.Stat.n));
    }
    if (FProgress.Weakest.empty())
        weakest += QString::fromUtf8("还没有答过题");
    FWeakest->setText(weakest);

    if (FChart) {
        delete FChart;
        FChart = nullptr;
        if (FTabs->currentWidget() == FChartPage)
            ShowChart();
    }
}

void TProgressWindow::ShowChart()
{
    if (FChart)
        return;
    QString error;
    const TCreateDayChart create = DayChartEntry(error);
    FChart = create ? create(FProgress.Days, FChartPage)
                    : new QLabel(QString::fromUtf8("无法载入图表：") + error, FChartPage);
    FChartPage->layout()->addWidget(FChart);
}

void TProgressWindow::ClearRecord()
{
    if (!FSource.Clear)
        return;
    const AnsiString question =
        Ansi("清除方案“") + FSource.Scheme +
        Ansi("”的全部学习记录吗？\r\n清除后无法恢复；其他方案的记录不受影响。");
    if (MessageBox(question, Ansi("学习进度"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    if (!FSource.Clear())
        MessageBox(Ansi("学习记录文件不可用，记录没有清除。"), Ansi("学习进度"), MB_OK);
    Reload();
}

TProgressWindow *ProgressWindow()
{
    return OpenWindow.data();
}

void ShowProgress(const TProgressRequest &request)
{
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
        for (const auto &[syllable, code] : request.Syllables)
            source.Syllables.push_back({syllable, code});
        if (const TKB *keys = request.Keys) {
            // The keys the picture shows: the ; key only where the scheme uses it.
            for (int slot = 0; slot < (keys->FSemicolonKey ? kKeyCount : kSemicolonSlot); ++slot) {
                const TKeyInfo &info = keys->FKeyInfo[slot];
                TKeyFace face{info.Left, info.Top, info.Letter, {}};
                for (int p = 0; p < info.Parts.Count(); ++p)
                    face.Parts << ToUnicode(info.Parts[p]);
                source.KeyFaces.push_back(face);
            }
            source.KeySize = QSize(keys->FKeyWidth, keys->FKeyHeight);
            source.KeyImage = keys->FNormalBitmap.Image();
        }
        // The store is asked for at each use: the window may outlive a store that is closed.
        TRecorder *recorder = request.Recorder;
        if (recorder && recorder->Store()) {
            source.Flush = [recorder] {
                if (TRecordStore *store = recorder->Store())
                    store->Wait();
            };
            source.Clear = [recorder, scheme = request.Scheme, cleared = request.Cleared] {
                TRecordStore *store = recorder->Store();
                if (!store || !store->Clear(scheme))
                    return false;
                if (cleared)
                    cleared();
                return true;
            };
        }
        OpenWindow = new TProgressWindow(std::move(source),
                                         request.Owner ? request.Owner->Handle() : nullptr);
        OpenWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    OpenWindow->show();
    OpenWindow->raise();
    OpenWindow->activateWindow();
}
