/*
 * Prints one scheme's record as a table: the syllable list sets the rows and their order, and the
 * stored totals and medians are looked up for each. Everything is read before the first row goes
 * out, so a failed read leaves out untouched, puts its message on err and returns 1.
 */
#include "record/StatsCommand.h"

#include "record/RecordStore.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"
#include "toolkit/StringList.h"

#include <QString>

#include <cstdio>
#include <iostream>

namespace {

std::string Utf8(const AnsiString &text)
{
    return ToUnicode(text).toUtf8().toStdString();
}

} // namespace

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
    // The second read is skipped when the first fails, so error holds the message of the read that
    // failed.
    if (!TRecordStore::Read(fileName, scheme, record, error) ||
        !TRecordStore::ReadMedianTimes(fileName, scheme, medians, error)) {
        err << Utf8(error) << '\n';
        return 1;
    }
    for (int i = 0; i < syllables.Count(); ++i) {
        const AnsiString &syllable = syllables[i];
        // A syllable with no record gets a zero stat, so it still has its row.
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
