#include "record/StatsCommand.h"

#include "record/RecordStore.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"
#include "toolkit/StringList.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

namespace {

std::string Utf8(const AnsiString &text)
{
    return ToUnicode(text).toUtf8().toStdString();
}

} // namespace

std::optional<int> RunStatsCommand(int argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--stats") != 0)
        return std::nullopt;
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application = std::make_unique<QCoreApplication>(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::cerr << "用法：Morvaunt --stats 方案名\n";
        return 2;
    }
    return PrintStats(FromUnicode(arguments[2]), std::cout, std::cerr);
}

int PrintStats(const AnsiString &scheme, std::ostream &out, std::ostream &err)
{
    TStringList syllables;
    try {
        syllables.LoadFromFile(ExtractFilePath(ExeFileName()) + "py.txt");
    } catch (const Exception &error) {
        err << Utf8(error.Message()) << '\n';
        return 1;
    }
    const AnsiString fileName = ChangeFileExt(ExeFileName(), ".db");
    TSchemeRecord record;
    std::map<AnsiString, int> medians;
    AnsiString error;
    if (!TRecordStore::Read(fileName, scheme, record, error) ||
        !TRecordStore::ReadMedianTimes(fileName, scheme, medians, error)) {
        err << Utf8(error) << '\n';
        return 1;
    }
    for (int i = 0; i < syllables.Count(); ++i) {
        const AnsiString &syllable = syllables[i];
        const TStat stat = TSchemeRecord::Find(record.Syllables, syllable);
        const auto median = medians.find(syllable);
        char confidence[32];
        std::snprintf(confidence, sizeof confidence, "%.3f", record.ConfidenceOf(syllable));
        out << Utf8(syllable) << '\t' << stat.n << '\t' << stat.m << '\t'
            << (median == medians.end() ? std::string() : std::to_string(median->second)) << '\t'
            << confidence << '\n';
    }
    out.flush();
    return 0;
}
