#pragma once

#include "progress/ProgressModel.h"
#include "progress/ProgressViews.h"
#include "toolkit/Text.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;

// What the progress window shows and may do, gathered from the trainer window.
struct TProgressSource
{
    AnsiString Scheme;
    AnsiString RecordFile;
    AnsiString Today; // yyyy-mm-dd
    std::vector<TSyllableCode> Syllables;
    std::vector<TKeyFace> KeyFaces; // by key slot, the ; key only when drawn
    QSize KeySize;
    QImage KeyImage;
    // Returns once the answers given so far are on the disk; empty when none are recorded.
    std::function<void()> Flush;
    // Clears the scheme's record; false when it could not. Empty when nothing is recorded.
    std::function<bool()> Clear;
};

// The learner's progress under one scheme: the grid of syllables, the keys, the last days, the
// groups and the weakest syllables, and a button that clears the scheme's record.
class TProgressWindow : public QWidget
{
public:
    explicit TProgressWindow(TProgressSource source, QWidget *parent = nullptr);

    // Reads the record again and redraws.
    void Reload();
    const TProgress &Progress() const { return FProgress; }
    TGridView *Grid() const { return FGrid; }
    THeatView *Heat() const { return FHeat; }
    QTabWidget *Tabs() const { return FTabs; }
    QPushButton *ClearButton() const { return FClear; }
    QPushButton *CloseButton() const { return FClose; }
    // The legend of each tab, in the tabs' order.
    TLegend *Legend(int tab) const { return FLegends[tab]; }
    QLabel *Groups() const { return FGroups; }
    QLabel *Weakest() const { return FWeakest; }
    QLabel *Message() const { return FMessage; }
    // The chart's widget once its page was shown; nullptr before.
    QWidget *Chart() const { return FChart; }
    // The course's keys, on the keys' page; hidden outside the course.
    QLabel *Course() const { return FCourse; }
    void SetCourse(const AnsiString &text);

private:
    void ClearRecord();
    void ShowChart();

    TProgressSource FSource;
    TProgress FProgress;
    QTabWidget *FTabs;
    TGridView *FGrid;
    THeatView *FHeat;
    QWidget *FChartPage;
    QWidget *FChartRoom; // where the chart goes, of its size from the start
    QWidget *FChart = nullptr;
    QLabel *FGroups;
    QLabel *FWeakest;
    QLabel *FCourse;
    QLabel *FMessage;
    QPushButton *FClear;
    QPushButton *FClose;
    TLegend *FLegends[3];
};

// The window the menu opened, while it is open.
TProgressWindow *ProgressWindow();
