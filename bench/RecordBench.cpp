#include "record/Database.h"
#include "record/RecordStore.h"
#include "record/Schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

namespace {

const char *const kSyllables[] = {"ba", "zhuang", "qiu", "shi", "ang", "lve", "xiong", "ce"};

TAttempt Answer(long long i)
{
    TAttempt a;
    a.Scheme = Ansi("鹤氏双拼");
    a.Syllable = kSyllables[i % 8];
    a.Code = "ab";
    a.Shown = 1772366400000LL + i * 60000;
    a.G1 = 400 + int(i % 700);
    a.G2 = 300 + int(i % 500);
    if (i % 5 == 0)
        a.Wrong.push_back({int(i % 2), 'a', 'c'});
    return a;
}

// One answer written and committed by the worker, one after another: what the disk costs behind
// the window's back.
void RecordAnswer(benchmark::State &state)
{
    QTemporaryDir dir;
    TRecordStore store(FromUnicode(dir.filePath("Morvaunt.db")), nullptr);
    long long i = 0;
    for (auto _ : state) {
        store.Add(Answer(i++));
        store.Wait();
    }
    if (store.Failed())
        state.SkipWithError("the record failed");
}
BENCHMARK(RecordAnswer)->Unit(benchmark::kMicrosecond);

// One scheme's totals read from a file holding a year of answers (500,000 rows): what the
// progress window and --stats read, which does not grow with the answers.
void ReadSchemeRecord(benchmark::State &state)
{
    QTemporaryDir dir;
    const AnsiString file = FromUnicode(dir.filePath("Morvaunt.db"));
    {
        TRecordStore store(file, nullptr);
        // Every syllable of py.txt's size once or more, so the totals are as large as they get.
        for (long long i = 0; i < 2000; ++i) {
            TAttempt a = Answer(i);
            a.Syllable = "s" + std::to_string(i % 405);
            store.Add(a);
        }
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench");
        db.setDatabaseName(ToUnicode(file));
        db.open();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO attempt (scheme, syllable, code, hint, shown,"
                                      " g1, g2, lit1, lit2, away) VALUES (?, ?, 'ab', 0, ?, 500,"
                                      " 500, 1, 1, 0)"));
        for (int i = 0; i < 498000; ++i) {
            insert.bindValue(0, QStringLiteral("鹤氏双拼"));
            insert.bindValue(1, QStringLiteral("s%1").arg(i % 405));
            insert.bindValue(2, 1772366400000LL + i);
            insert.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase("bench");
    for (auto _ : state) {
        TSchemeRecord record;
        AnsiString error;
        if (!ReadRecord(file, Ansi("鹤氏双拼"), record, error) || record.Syllables.size() != 405) {
            state.SkipWithError("the record was not read");
            break;
        }
    }
}
BENCHMARK(ReadSchemeRecord)->Unit(benchmark::kMillisecond);

// Opening a record of 100,000 answers for writing, as the first answer of a session does on the
// store's thread: the check of the whole file before anything is written into it.
void OpenRecordForWriting(benchmark::State &state)
{
    QTemporaryDir dir;
    const AnsiString file = FromUnicode(dir.filePath("Morvaunt.db"));
    {
        TRecordStore store(file, nullptr);
        for (long long i = 0; i < 2000; ++i) {
            TAttempt a = Answer(i);
            a.Syllable = "s" + std::to_string(i % 405);
            store.Add(a);
        }
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench");
        db.setDatabaseName(ToUnicode(file));
        db.open();
        db.transaction();
        QSqlQuery insert(db), wrong(db);
        insert.prepare(QStringLiteral("INSERT INTO attempt (scheme, syllable, code, hint, shown,"
                                      " g1, g2, lit1, lit2, away) VALUES (?, ?, 'ab', 0, ?, 500,"
                                      " 500, 1, 1, 0)"));
        wrong.prepare(QStringLiteral("INSERT INTO wrong (attempt, slot, expected, pressed)"
                                     " VALUES (?, 0, 'a', 'c')"));
        for (int i = 0; i < 98000; ++i) {
            insert.bindValue(0, QStringLiteral("鹤氏双拼"));
            insert.bindValue(1, QStringLiteral("s%1").arg(i % 405));
            insert.bindValue(2, 1772366400000LL + i);
            insert.exec();
            if (i % 5 == 0) {
                wrong.bindValue(0, insert.lastInsertId());
                wrong.exec();
            }
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase("bench");
    for (auto _ : state) {
        try {
            const TConnection connection(file, 0);
            OpenForWriting(connection.Db());
        } catch (const ERecord &) {
            state.SkipWithError("the record was not opened");
            break;
        }
    }
}
BENCHMARK(OpenRecordForWriting)->Unit(benchmark::kMillisecond);

} // namespace
