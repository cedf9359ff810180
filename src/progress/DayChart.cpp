// The chart of the last days, built as a library of its own (see DayChart.h).
#include "progress/DayChart.h"

#include <QChart>
#include <QChartView>
#include <QDate>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <QGridLayout>
#include <QWidget>

#include <algorithm>

namespace {

qreal Noon(const std::string &day)
{
    const QDate date = QDate::fromString(QString::fromStdString(day), Qt::ISODate);
    return qreal(QDateTime(date, QTime(12, 0)).toMSecsSinceEpoch());
}

// One figure over the days, a point for each day that has it. A share has its axis from 0 to 100
// (full, a fixed top); any other figure's axis reaches a little beyond its largest value.
QChartView *Chart(const std::vector<TDayPoint> &days, const char *name, const QString &title,
                  double (*value)(const TDayPoint &), const QString &format, double full,
                  QWidget *parent)
{
    auto *series = new QLineSeries;
    series->setObjectName(QString::fromLatin1(name));
    series->setPointsVisible(true);
    double top = 0;
    for (const TDayPoint &day : days) {
        const double y = value(day);
        if (y < 0)
            continue;
        series->append(Noon(day.Day), y);
        top = std::max(top, y);
    }
    auto *chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 2, 4, 2));
    // Few ticks: each label has its share of the axis, and one that does not fit is cut to "...".
    auto *x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("MM-dd"));
    x->setTickCount(4);
    if (!days.empty())
        x->setRange(QDateTime::fromMSecsSinceEpoch(qint64(Noon(days.front().Day))),
                    QDateTime::fromMSecsSinceEpoch(qint64(Noon(days.back().Day))));
    auto *y = new QValueAxis;
    y->setLabelFormat(format);
    y->setTickCount(5);
    if (full > 0) {
        y->setRange(0, full);
    } else {
        y->setRange(0, top > 0 ? top * 1.1 : 1);
        y->applyNiceNumbers();
    }
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    auto *view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

} // namespace

extern "C" Q_DECL_EXPORT QWidget *MorvauntCreateDayChart(const std::vector<TDayPoint> &days,
                                                         QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setMinimumSize(kDayChartsWidth, kDayChartsHeight);
    // Two by two: each chart tall and wide enough for its labels.
    auto *layout = new QGridLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Chart(
        days, "attempts", QString::fromUtf8("每天答题数"),
        [](const TDayPoint &d) { return d.Attempts > 0 ? double(d.Attempts) : -1; },
        QStringLiteral("%d"), 0, widget), 0, 0);
    layout->addWidget(Chart(
        days, "cleanShare", QString::fromUtf8("无错答对的比例（%）"),
        [](const TDayPoint &d) { return d.CleanShare < 0 ? -1 : 100 * d.CleanShare; },
        QStringLiteral("%d"), 100, widget), 0, 1);
    layout->addWidget(Chart(
        days, "medianMs", QString::fromUtf8("每个音节用时的中位数（毫秒）"),
        [](const TDayPoint &d) { return d.MedianMs; }, QStringLiteral("%d"), 0, widget), 1, 0);
    layout->addWidget(Chart(
        days, "perMinute", QString::fromUtf8("每天的速度（字/分）"),
        [](const TDayPoint &d) { return d.PerMinute; }, QStringLiteral("%d"), 0, widget), 1, 1);
    return widget;
}
