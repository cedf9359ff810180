#include "app/StatsCommand.h"

#include "core/Paths.h"
#include "session/Asker.h"
#include "session/Choices.h"
#include "record/RecordReader.h"
#include "core/SchemeCheck.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"
#include "toolkit/StringList.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace {

std::string Utf8(const AnsiString &text)
{
    return ToUnicode(text).toUtf8().toStdString();
}

std::string Decimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// Each line's probability at the next draw under the pick mode and the focus the settings keep, as
// a new session would start, the largest scaled to 1; 0 for a line not asked.
void PickWeights(const TStringList &syllables, const TScheme &scheme, const TSchemeRecord &record,
                 std::vector<double> &weights, std::ostream &err)
{
    const TTrainerChoices choices = ReadChoices(TSettings(ProgramPaths().SettingsFile));
    TAsker asker(syllables, scheme);
    asker.FrequencyFile = ProgramPaths().DataFile(kFrequencyFile);
    asker.OnNotice = [&err](const AnsiString &message) { err << Utf8(message) << '\n'; };
    asker.Choose(choices.Pick);
    asker.SetFocus(choices.Focus);
    if (PickModeInfo(choices.Pick).DrawsAs == TPickMode::WeakFirst)
        asker.UseRecord(record);
    asker.Weights(weights);
}

} // namespace

int PrintStats(const AnsiString &scheme, std::ostream &out, std::ostream &err)
{
    TStringList syllables;
    try {
        syllables.LoadFromFile(ProgramPaths().DataFile(kSyllableFile));
    } catch (const Exception &error) {
        err << Utf8(error.Message()) << '\n';
        return 1;
    }
    const AnsiString fileName = ProgramPaths().RecordFile;
    TSchemeRecord record;
    std::map<AnsiString, int> medians;
    AnsiString error;
    if (!ReadRecord(fileName, scheme, record, error) ||
        !ReadMedianTimes(fileName, scheme, medians, error)) {
        err << Utf8(error) << '\n';
        return 1;
    }
    if (!error.empty()) // the file is empty
        err << Utf8(error) << '\n';
    // The codes tell which lines can be asked, and the whole syllables which borrow no confidence
    // from their parts; without the scheme there are no weights and no such syllables.
    TScheme loaded;
    bool weighed = true;
    try {
        loaded.Name = scheme;
        LoadSchemeFile(scheme, loaded.Lines, loaded.Tables());
        loaded.Answerable = AnswerableLines(loaded.Tables(), syllables);
    } catch (const Exception &e) {
        err << Utf8(e.Message()) << '\n';
        weighed = false;
    }
    const TStringList &whole = loaded.Syllables;
    std::vector<double> weights;
    if (weighed)
        PickWeights(syllables, loaded, record, weights, err);
    for (int i = 0; i < syllables.Count(); ++i) {
        const AnsiString &syllable = syllables[i];
        const TStat stat = TSchemeRecord::Find(record.Syllables, syllable);
        const auto median = medians.find(syllable);
        out << Utf8(syllable) << '\t' << stat.n << '\t' << stat.m << '\t'
            << (median == medians.end() ? std::string() : std::to_string(median->second)) << '\t'
            << Decimals(record.ConfidenceOf(syllable, whole.IndexOf(syllable) >= 0)) << '\t'
            << (weighed ? Decimals(weights[size_t(i)]) : std::string()) << '\n';
    }
    out.flush();
    // A scheme that cannot be read ends as it does for --codes and --check.
    return weighed ? 0 : 2;
}
