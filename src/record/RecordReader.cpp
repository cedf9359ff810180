#include "record/RecordReader.h"

#include "record/Database.h"
#include "record/Schema.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Said where the file is read: the window's progress and the command line.
AnsiString ReadFailureMessage(const AnsiString &fileName, const AnsiString &reason)
{
    return Ansi("学习记录文件“") + fileName + Ansi("”无法读取：") + reason + Ansi("。");
}

// Runs read on a read-only connection to an existing file of ours; a missing file is read as
// empty. False, with the message for the learner, when the file cannot be read.
bool ReadFile(const AnsiString &fileName, AnsiString &error,
              const std::function<void(const QSqlDatabase &db)> &read)
{
    try {
        if (!QFileInfo::exists(ToUnicode(fileName)))
            return true;
        // A pipe would hold the read until someone writes into it.
        if (!QFileInfo(ToUnicode(fileName)).isFile())
            throw ERecord{Ansi("不是普通文件")};
        const TConnection connection(fileName);
        const int version = VersionOf(connection.Db());
        // A file with no table (an empty one, say) holds no answer yet: the program writes its
        // tables into it at the first answer.
        if (version == 0) {
            error = Ansi("学习记录文件“") + fileName + Ansi("”是空的，还没有记录任何答题。");
            return true;
        }
        // Version 2 differs only by what it lacks: the days' session time, read as none.
        if (version < 2)
            throw ERecord{Ansi("版本较旧，须先由程序打开一次以升级")};
        read(connection.Db());
        return true;
    } catch (const ERecord &failure) {
        error = ReadFailureMessage(fileName, failure.Reason);
        return false;
    }
}

// The middle of each list of times, or the mean of the middle two; the lists are sorted on the
// way.
void MediansOf(std::map<AnsiString, std::vector<int>> &times, std::map<AnsiString, int> &medians)
{
    for (auto &[item, list] : times) {
        std::sort(list.begin(), list.end());
        const size_t half = list.size() / 2;
        medians[item] = list.size() % 2 ? list[half] : (list[half - 1] + list[half]) / 2;
    }
}

} // namespace

bool ReadRecord(const AnsiString &fileName, const AnsiString &scheme, TSchemeRecord &record,
                AnsiString &error)
{
    record = TSchemeRecord();
    const bool read = ReadFile(fileName, error, [&](const QSqlDatabase &db) {
        const QString name = ToUnicode(scheme);
        TStatement draws(db, "SELECT draws FROM scheme WHERE name = ?");
        draws.Run(name);
        record.Draws = draws.Next() ? draws.Value(0).toLongLong() : 0;
        if (HasCourseTable(db)) {
            TStatement stage(db, "SELECT stage FROM course WHERE scheme = ?");
            stage.Run(name);
            record.CourseStage = stage.Next() ? stage.Value(0).toInt() : 0;
        }
        TStatement stats(db, "SELECT kind, item, n, m, e, t, k, last FROM stat WHERE scheme = ?");
        stats.Run(name);
        while (stats.Next()) {
            std::map<AnsiString, TStat> *items[] = {&record.Syllables, &record.Initials,
                                                    &record.Finals, &record.Keys};
            const int kind = stats.Value(0).toInt();
            if (kind >= 0 && kind < 4)
                (*items[kind])[stats.Value(1).toString().toStdString()] = StatOf(stats, 2);
        }
        TStatement confusions(db, "SELECT syllable, expected, pressed, count FROM confusion"
                                  " WHERE scheme = ? ORDER BY syllable, count DESC");
        confusions.Run(name);
        while (confusions.Next())
            record.Confusions.push_back({confusions.Value(0).toString().toStdString(),
                                         confusions.Value(1).toString()[0].toLatin1(),
                                         confusions.Value(2).toString()[0].toLatin1(),
                                         confusions.Value(3).toInt()});
        TStatement days(db, VersionOf(db) < 3 ? "SELECT day, attempts, clean, timed, ms, 0"
                                                " FROM day WHERE scheme = ? ORDER BY day"
                                              : "SELECT day, attempts, clean, timed, ms, active"
                                                " FROM day WHERE scheme = ? ORDER BY day");
        days.Run(name);
        while (days.Next())
            record.Days.push_back({days.Value(0).toString().toStdString(), days.Value(1).toInt(),
                                   days.Value(2).toInt(), days.Value(3).toInt(),
                                   days.Value(4).toLongLong(), days.Value(5).toLongLong()});
    });
    if (!read)
        record = TSchemeRecord();
    return read;
}

bool ReadMedianTimes(const AnsiString &fileName, const AnsiString &scheme,
                     std::map<AnsiString, int> &medians, AnsiString &error)
{
    medians.clear();
    return ReadFile(fileName, error, [&](const QSqlDatabase &db) {
        TStatement answers(db, "SELECT syllable, g1 + g2 FROM attempt WHERE scheme = ?"
                               " AND away = 0 AND g1 <= ? AND g2 <= ?");
        answers.Run(ToUnicode(scheme), kAwayMs, kAwayMs);
        std::map<AnsiString, std::vector<int>> times;
        while (answers.Next())
            times[answers.Value(0).toString().toStdString()].push_back(answers.Value(1).toInt());
        MediansOf(times, medians);
    });
}

bool ReadDayMedians(const AnsiString &fileName, const AnsiString &scheme, long long since,
                    std::map<AnsiString, int> &medians, AnsiString &error)
{
    medians.clear();
    return ReadFile(fileName, error, [&](const QSqlDatabase &db) {
        TStatement answers(db, "SELECT shown, g1 + g2 FROM attempt WHERE scheme = ? AND shown >= ?"
                               " AND away = 0 AND g1 <= ? AND g2 <= ?");
        answers.Run(ToUnicode(scheme), qlonglong(since), kAwayMs, kAwayMs);
        // The answers come in the index's order, by time: the local day and its bounds are
        // worked out once per day, not once per answer.
        std::map<AnsiString, std::vector<int>> times;
        std::vector<int> *list = nullptr;
        long long dayStart = 0, dayEnd = 0;
        while (answers.Next()) {
            const long long shown = answers.Value(0).toLongLong();
            if (!list || shown < dayStart || shown >= dayEnd) {
                const QDate date = QDateTime::fromMSecsSinceEpoch(shown).date();
                dayStart = date.startOfDay().toMSecsSinceEpoch();
                dayEnd = date.addDays(1).startOfDay().toMSecsSinceEpoch();
                list = &times[date.toString(Qt::ISODate).toStdString()];
            }
            list->push_back(answers.Value(1).toInt());
        }
        MediansOf(times, medians);
    });
}
