#include "StatsCommand.h"

#include "Paths.h"
#include "pick/Frequency.h"
#include "pick/Practice.h"
#include "pick/WeakTable.h"
#include "record/RecordReader.h"
#include "SchemeCheck.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"
#include "toolkit/IniFile.h"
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

// The lines the course and the focus leave to ask, as in the window; the others weigh 0.
// The course orders its keys by the frequency weights of the lines (picker's, by line; empty
// when there is no table).
void NarrowToPractice(bool course, const TFocus &focus, const std::vector<double> &lineFrequency,
                      const std::vector<AnsiString> &codes, const TWeakTable &weak,
                      std::vector<int> &answerable, std::ostream &err)
{
    TPractice practice;
    practice.Course = course;
    practice.Focus = focus;
    if (!practice.Active())
        return;
    std::vector<AnsiString> answerableCodes;
    std::vector<double> frequency;
    for (int line : answerable) {
        answerableCodes.push_back(codes[size_t(line)]);
        if (course && !lineFrequency.empty())
            frequency.push_back(lineFrequency[size_t(line)]);
    }
    practice.Reset(answerable, answerableCodes, frequency);
    practice.Update([&weak](int line) { return CourseKnowledgeOf(weak, line); });
    if (practice.TakeSetAsideNote())
        err << Utf8(FocusSetAsideMessage(focus)) << '\n';
    answerable = practice.Lines();
}

// Each line's probability at the next draw under the pick mode the settings keep, as a new session
// would start, the largest scaled to 1; 0 for a line without a two-key code (all alike under 随机).
void PickWeights(const TStringList &syllables, const std::vector<AnsiString> &codes,
                 const TStringList &whole, const TSchemeRecord &record,
                 std::vector<double> &weights, std::ostream &err)
{
    std::vector<int> answerable;
    for (int i = 0; i < syllables.Count(); ++i)
        if (!codes[size_t(i)].empty())
            answerable.push_back(i);

    TPicker picker;
    const TIniFile settings(ProgramPaths().SettingsFile);
    // The course draws weak first among the lines it unlocked.
    const TPickMode chosen = SavedPickMode(settings);
    picker.Mode = chosen == TPickMode::Course ? TPickMode::WeakFirst : chosen;
    if (picker.Mode != TPickMode::Random) {
        // Without its table the frequency pick and the weak-first pick's new syllables are
        // uniform, as in the window, which says so too.
        TFrequencyTable frequency;
        AnsiString message;
        if (frequency.LoadFromFile(ProgramPaths().DataFile(kFrequencyFile), message))
            picker.SetFrequency(frequency, syllables);
        else
            err << Utf8(message) << '\n';
    }
    TWeakTable weak;
    if (picker.Mode == TPickMode::WeakFirst) {
        weak.Reset(record, syllables, whole);
        picker.Weak = [&weak](int line) { return weak.Info(line); };
        picker.Draw = weak.Draws();
    }
    NarrowToPractice(chosen == TPickMode::Course, SavedFocus(settings), picker.Frequency, codes,
                     weak, answerable, err);
    std::vector<double> answerableWeights;
    picker.Weights(answerable, answerableWeights);
    const double largest = answerableWeights.empty() ? 0
                                                     : *std::max_element(answerableWeights.begin(),
                                                                         answerableWeights.end());
    weights.assign(size_t(syllables.Count()), 0.0);
    for (size_t i = 0; i < answerable.size(); ++i)
        weights[size_t(answerable[i])] = largest > 0 ? answerableWeights[i] / largest : 0;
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
    std::vector<AnsiString> codes;
    TStringList whole;
    bool weighed = true;
    try {
        codes = CodesOf(scheme, syllables, nullptr, &whole);
    } catch (const Exception &e) {
        err << Utf8(e.Message()) << '\n';
        weighed = false;
    }
    std::vector<double> weights;
    if (weighed)
        PickWeights(syllables, codes, whole, record, weights, err);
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
