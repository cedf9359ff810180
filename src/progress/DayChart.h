#pragma once

#include <string>
#include <vector>

class QWidget;

// One day of the chart of the last days; the share and time exist only for a day with answers.
struct TDayPoint
{
    std::string Day; // yyyy-mm-dd
    int Attempts = 0;
    double CleanShare = -1; // answered with no wrong key, 0 to 1; -1 without answers
    double MedianMs = -1;   // median whole time of a syllable with usable timing; -1 without
    double PerMinute = -1;  // 字/分: answers over the day's session time; -1 without
};

// The chart lives in a library of its own, loaded when it is first shown, so that starting the
// drill does not load Qt Charts. Its one entry point makes the chart's widget.
using TCreateDayChart = QWidget *(*)(const std::vector<TDayPoint> &days, QWidget *parent);
// The room the four charts need for every axis label to be read whole; the window keeps it from
// the start, so that it opens at a size that shows them.
constexpr int kDayChartsWidth = 660;
constexpr int kDayChartsHeight = 440;
constexpr const char *kDayChartLibrary = "morvaunt_charts";
constexpr const char *kDayChartEntry = "MorvauntCreateDayChart";
