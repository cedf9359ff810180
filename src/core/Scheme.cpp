#include "core/Scheme.h"

#include "core/DataLimits.h"
#include "core/Paths.h"
#include "core/simString.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// The marker of a line that gives a syllable whole, as pinyin writes it between syllables.
constexpr char kSyllableMarker = '\'';

AnsiString Lower(AnsiString text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

AnsiString KeyCodeOf(const TSchemeTables &tables, const AnsiString &part)
{
    const int index = tables.Parts.IndexOf(part);
    return index < 0 ? AnsiString() : tables.PartKeys[index];
}

} // namespace

int KeySlotOf(char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    return c == ';' ? kSemicolonSlot : -1;
}

char KeyLetter(int slot)
{
    return slot == kSemicolonSlot ? ';' : char('A' + slot);
}

bool IsKeyByte(char c)
{
    return KeySlotOf(c) >= 0;
}

TSchemeLine ClassifySchemeLine(const AnsiString &line, TStringList &fields)
{
    SplitByChar(line, '=', fields);
    if (line.find('\0') != AnsiString::npos)
        return TSchemeLine::NulByte;
    if (fields.Count() == 0)
        return TSchemeLine::Empty;
    if (fields.Count() < 2)
        return TSchemeLine::Broken;
    const AnsiString &text = fields[0];
    const AnsiString &keys = fields[1];
    if (StartsWithHanzi(text))
        return KeySlotOf(keys) >= 0 ? TSchemeLine::Label : TSchemeLine::BadLabel;
    if (!text.empty() && text[0] == kSyllableMarker)
        return text.size() > 1 && IsTwoKeyCode(keys, true) ? TSchemeLine::Syllable
                                                           : TSchemeLine::BadSyllable;
    // A part's key code is appended to the code whole: it must be one key, or no syllable with
    // that part could be typed.
    return keys.size() == 1 && IsKeyByte(keys[0]) ? TSchemeLine::Part : TSchemeLine::BadPart;
}

bool IsSkippedLine(TSchemeLine kind)
{
    switch (kind) {
    case TSchemeLine::Broken:
    case TSchemeLine::BadLabel:
    case TSchemeLine::BadPart:
    case TSchemeLine::BadSyllable:
    case TSchemeLine::NulByte:
        return true;
    case TSchemeLine::Empty:
    case TSchemeLine::Label:
    case TSchemeLine::Part:
    case TSchemeLine::Syllable:
        break;
    }
    return false;
}

AnsiString SchemeFileName(const AnsiString &name)
{
    const AnsiString fileName = ProgramPaths().SchemeFile(name);
    // The name comes from a settings file anyone can edit, or from the command line; with a
    // separator in it the name would reach a file outside the scheme folder.
    if (ExtractFileName(name) != name)
        throw EFOpenError(fileName, Ansi("方案名不是方案文件夹中的文件名。"));
    return fileName;
}

void LoadSyllableList(TStringList &syllables)
{
    syllables.SetText(TextOfFile(ReadDataFile(ProgramPaths().DataFile(kSyllableFile), kSyllableListLimit)));
}

void ReadSchemeLines(const AnsiString &fileName, TStringList &lines)
{
    const AnsiString text = TextOfFile(ReadDataFile(fileName, kSchemeLimit));
    lines.Clear();
    // Lines end in CR LF, LF or CR, as the string list reads them; a NUL is kept in its line.
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n')
            ++i;
        lines.Add(text.substr(start, i - start));
        if (i < text.size() && text[i] == '\r')
            ++i;
        if (i < text.size() && text[i] == '\n')
            ++i;
    }
}

void LoadSchemeFile(const AnsiString &name, TStringList &lines, const TSchemeTables &tables,
                    std::vector<int> *skipped)
{
    LoadSchemeLines(SchemeFileName(name), lines, tables, skipped);
}

void LoadSchemeLines(const AnsiString &fileName, TStringList &lines, const TSchemeTables &tables,
                     std::vector<int> *skipped)
{
    TStringList fileLines, fields;
    ReadSchemeLines(fileName, fileLines);
    lines.Clear();
    for (int i = 0; i < fileLines.Count(); ++i) {
        if (!IsSkippedLine(ClassifySchemeLine(fileLines[i], fields)))
            lines.Add(fileLines[i]);
        else if (skipped)
            skipped->push_back(i + 1);
    }
    lines.Sort();
    FillSchemeTables(lines, tables);
}

void FillSchemeTables(const TStringList &lines, const TSchemeTables &tables)
{
    TStringList fields;
    tables.Parts.Clear();
    tables.PartKeys.Clear();
    tables.Syllables.Clear();
    tables.SyllableCodes.Clear();
    for (int i = 0; i < lines.Count(); ++i) {
        switch (ClassifySchemeLine(lines[i], fields)) {
        case TSchemeLine::Label:
            tables.Labels[KeySlotOf(fields[1])] = fields[0];
            break;
        case TSchemeLine::Part:
            tables.Parts.Add(fields[0]);
            tables.PartKeys.Add(fields[1]);
            break;
        case TSchemeLine::Syllable:
            tables.Syllables.Add(fields[0].substr(1));
            tables.SyllableCodes.Add(Lower(fields[1]));
            break;
        case TSchemeLine::Empty:
        case TSchemeLine::Broken:
        case TSchemeLine::BadLabel: // a label for no key has nowhere to go
        case TSchemeLine::BadPart:
        case TSchemeLine::BadSyllable:
        case TSchemeLine::NulByte:
            break;
        }
    }
}

AnsiString LineNumbersText(const std::vector<int> &numbers)
{
    // A file of another kind can have thousands; the first few say enough.
    constexpr size_t kShown = 10;
    AnsiString text = Ansi("第 ");
    const size_t shown = numbers.size() > kShown ? kShown : numbers.size();
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0)
            text += i + 1 == numbers.size() ? Ansi(" 和 ") : Ansi("、");
        text += std::to_string(numbers[i]);
    }
    text += Ansi(" 行");
    if (shown < numbers.size())
        text += Ansi("等 ") + std::to_string(numbers.size()) + Ansi(" 行");
    return text;
}

namespace {

// Names the lines of scheme name's file that the loader skipped, and where to see why.
AnsiString SkippedLinesMessage(const AnsiString &fileName, const AnsiString &name,
                               const std::vector<int> &skipped)
{
    return Ansi("双拼方案文件“") + fileName + Ansi("”的") + LineNumbersText(skipped) +
           Ansi("无法使用，已跳过；用 Morvaunt --check ") + name + Ansi(" 可以看到原因。");
}

// The shipped schemes, the default first: what start-up falls back on.
const char *const kShippedSchemes[] = {"鹤氏双拼", "自然码",   "智能ABC",  "拼音加加", "国标双拼",
                                       "中文之星", "微软双拼", "搜狗双拼", "紫光双拼"};

bool GivesACode(const TSchemeTables &tables, const TStringList &syllables)
{
    const bool semicolonKey = UsesSemicolonKey(tables);
    for (int i = 0; i < syllables.Count(); ++i)
        if (IsTwoKeyCode(SchemeCode(tables, syllables[i]), semicolonKey))
            return true;
    return syllables.Count() == 0;
}

// Loads scheme name; why it cannot serve, or empty when it loaded and gives a code.
AnsiString TryScheme(const AnsiString &name, const TStringList &syllables, TStringList &lines,
                     const TSchemeTables &tables, std::vector<int> &skipped)
{
    AnsiString fileName;
    try {
        fileName = SchemeFileName(name);
    } catch (const EFOpenError &) {
        return Ansi("双拼方案名“") + name + Ansi("”不是“双拼方案”文件夹中的文件名。");
    }
    try {
        LoadSchemeFile(name, lines, tables, &skipped);
    } catch (const EFOpenError &e) {
        if (!FileExists(fileName))
            return Ansi("找不到双拼方案文件“") + fileName + Ansi("”。");
        // The toolkit's message repeats the name; the system's reason follows it.
        const AnsiString start = Ansi("无法打开文件“") + fileName + Ansi("”：");
        AnsiString reason =
            e.Message().rfind(start, 0) == 0 ? e.Message().substr(start.size()) : e.Message();
        const AnsiString stop = Ansi("。");
        if (reason.size() >= stop.size() && reason.compare(reason.size() - stop.size(), stop.size(), stop) == 0)
            reason.resize(reason.size() - stop.size());
        return Ansi("无法读取双拼方案文件“") + fileName + Ansi("”（") + reason + Ansi("）。");
    } catch (const Exception &e) {
        return e.Message();
    }
    // A scheme whose every line reads but that does not fit py.txt is told by the drill itself;
    // one that lost lines to the loader and has nothing left to drill cannot be used.
    if (!skipped.empty() && !GivesACode(tables, syllables))
        return Ansi("双拼方案文件“") + fileName + Ansi("”中能用的行不能为音节表 py.txt ") +
               Ansi("中的任何音节给出两个键的编码。");
    return AnsiString();
}

} // namespace

TScheme LoadUsableScheme(const AnsiString &chosen, const TStringList &syllables)
{
    std::vector<AnsiString> candidates{chosen};
    for (const char *shipped : kShippedSchemes)
        if (Ansi(shipped) != chosen)
            candidates.push_back(Ansi(shipped));
    AnsiString why;
    for (const AnsiString &name : candidates) {
        // Nothing of a scheme given up stays on the keys.
        TScheme scheme;
        std::vector<int> skipped;
        const AnsiString fault = TryScheme(name, syllables, scheme.Lines, scheme.Tables(), skipped);
        if (name == chosen)
            why = fault;
        if (!fault.empty())
            continue;
        scheme.Name = name;
        if (name != chosen)
            scheme.Message = why + Ansi("这次改用“") + name +
                             Ansi("”；所选的方案仍记在设置中，文件能用时下次启动照常用它。");
        if (!skipped.empty()) {
            if (!scheme.Message.empty())
                scheme.Message += "\r\n\r\n";
            scheme.Message += SkippedLinesMessage(SchemeFileName(name), name, skipped);
        }
        scheme.Answerable = AnswerableLines(scheme.Tables(), syllables);
        return scheme;
    }
    throw Exception(why + Ansi("随程序提供的方案也都不能用，无法开始练习。"));
}

namespace {

// The length of the part a code types with its first key: zh, ch or sh (exactly so, in lower case)
// and otherwise the first letter, which is its own key.
size_t CodedInitialLength(const AnsiString &syllable)
{
    if (syllable.compare(0, 2, "zh") == 0 || syllable.compare(0, 2, "ch") == 0 ||
        syllable.compare(0, 2, "sh") == 0)
        return 2;
    return std::min<size_t>(1, syllable.size());
}

} // namespace

AnsiString KeysNamed(const AnsiString &code)
{
    AnsiString named;
    for (const char c : code) {
        if (!named.empty())
            named += ' ';
        named += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    return named;
}

AnsiString SchemeCode(const TSchemeTables &tables, const AnsiString &syllable)
{
    const int whole = tables.Syllables.IndexOf(syllable);
    if (whole >= 0)
        return tables.SyllableCodes[whole];
    // The final, the rest, is looked up whatever it is, even when empty.
    const size_t initial = CodedInitialLength(syllable);
    if (initial == 2)
        return KeyCodeOf(tables, syllable.substr(0, 2)) + KeyCodeOf(tables, syllable.substr(2));
    return syllable.substr(0, initial) + KeyCodeOf(tables, syllable.substr(initial));
}

AnsiString CodeExplained(const TSchemeTables &tables, const AnsiString &syllable)
{
    const AnsiString code = SchemeCode(tables, syllable);
    const AnsiString arrow = Ansi(" → ");
    AnsiString text = syllable + Ansi("：");
    const size_t initial = CodedInitialLength(syllable);
    if (tables.Syllables.IndexOf(syllable) < 0 && code.size() == 2 && initial < syllable.size())
        return text + syllable.substr(0, initial) + arrow + KeysNamed(code.substr(0, 1)) +
               Ansi("，") + syllable.substr(initial) + arrow + KeysNamed(code.substr(1));
    return text + syllable + arrow + KeysNamed(code);
}

AnsiString SecondKeyExplained(const TSchemeTables &tables, const AnsiString &syllable)
{
    const AnsiString code = SchemeCode(tables, syllable);
    const size_t initial = CodedInitialLength(syllable);
    if (tables.Syllables.IndexOf(syllable) < 0 && code.size() == 2 && initial < syllable.size())
        return syllable.substr(initial) + Ansi(" → ") + KeysNamed(code.substr(1));
    return syllable + Ansi(" → ") + KeysNamed(code);
}

bool IsConsonantInitial(char c)
{
    return c != 0 && std::strchr("bpmfdtnlgkhjqxrzcsyw", c) != nullptr;
}

void SplitSyllable(const AnsiString &syllable, AnsiString &initial, AnsiString &final)
{
    size_t length = 0;
    if (syllable.compare(0, 2, "zh") == 0 || syllable.compare(0, 2, "ch") == 0 ||
        syllable.compare(0, 2, "sh") == 0)
        length = 2;
    else if (!syllable.empty() && IsConsonantInitial(syllable[0]))
        length = 1;
    if (length == syllable.size()) // a lone consonant is its own final, as in "m"
        length = 0;
    initial = syllable.substr(0, length);
    final = syllable.substr(length);
}

bool IsTwoKeyCode(const AnsiString &code, bool semicolonKey)
{
    return code.size() == 2 && IsKeyByte(code[0]) && IsKeyByte(code[1]) &&
           (semicolonKey || code.find(';') == AnsiString::npos);
}

bool UsesSemicolonKey(const TSchemeTables &tables)
{
    if (!tables.Labels[kSemicolonSlot].empty())
        return true;
    for (int i = 0; i < tables.PartKeys.Count(); ++i)
        if (KeySlotOf(tables.PartKeys[i]) == kSemicolonSlot)
            return true;
    for (int i = 0; i < tables.SyllableCodes.Count(); ++i)
        if (tables.SyllableCodes[i].find(';') != AnsiString::npos)
            return true;
    return false;
}

std::vector<int> AnswerableLines(const TSchemeTables &tables, const TStringList &syllables)
{
    std::vector<int> lines;
    const bool semicolonKey = UsesSemicolonKey(tables);
    // A long list names the same syllables again and again: each is looked up once.
    std::unordered_map<AnsiString, bool> answerable;
    for (int i = 0; i < syllables.Count(); ++i) {
        const auto [found, added] = answerable.try_emplace(syllables[i], false);
        if (added)
            found->second = IsTwoKeyCode(SchemeCode(tables, found->first), semicolonKey);
        if (found->second)
            lines.push_back(i);
    }
    return lines;
}

TScheme LoadSchemeToDrill(const AnsiString &fileName, const AnsiString &name,
                          const TStringList &syllables)
{
    const AnsiString what = Ansi("双拼方案“") + name + Ansi("”");
    TScheme scheme;
    scheme.Name = name;
    std::vector<int> skipped;
    try {
        LoadSchemeLines(fileName, scheme.Lines, scheme.Tables(), &skipped);
    } catch (const EFOpenError &) {
        throw Exception(Ansi("无法读取") + what + Ansi("的文件，仍使用原来的方案。"));
    } catch (const Exception &e) { // too large
        throw Exception(e.Message() + Ansi("仍使用原来的方案。"));
    }
    if (!skipped.empty())
        scheme.Message = SkippedLinesMessage(fileName, name, skipped);
    scheme.Answerable = AnswerableLines(scheme.Tables(), syllables);
    if (scheme.Answerable.empty())
        throw Exception(what + Ansi("不能为音节表 py.txt 中的任何音节给出两个键的编码，"
                                    "仍使用原来的方案。"));
    return scheme;
}
