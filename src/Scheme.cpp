#include "Scheme.h"

#include "simString.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"

#include <algorithm>
#include <cstring>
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
    return TSchemeLine::Part;
}

AnsiString SchemeFileName(const AnsiString &name)
{
    const AnsiString fileName =
        ExtractFilePath(ExeFileName()) + Ansi("双拼方案") + PathDelim + name + ".txt";
    // The name comes from a settings file anyone can edit, or from the command line; with a
    // separator in it the name would reach a file outside the scheme folder.
    if (ExtractFileName(name) != name)
        throw EFOpenError(fileName, "The scheme name is not a file name of the scheme folder");
    return fileName;
}

void LoadSchemeFile(const AnsiString &name, TStringList &lines, const TSchemeTables &tables)
{
    lines.LoadFromFile(SchemeFileName(name));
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
        case TSchemeLine::Broken:
            // The missing key field, index 1, stops the load here before anything of it is stored.
            throw EListError(1);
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
        case TSchemeLine::BadLabel: // a label for no key has nowhere to go
        case TSchemeLine::BadSyllable:
            break;
        }
    }
}

AnsiString SchemeCode(const TSchemeTables &tables, const AnsiString &syllable)
{
    const int whole = tables.Syllables.IndexOf(syllable);
    if (whole >= 0)
        return tables.SyllableCodes[whole];
    // The initial is zh, ch or sh (exactly so, in lower case) and otherwise the first letter,
    // which is its own key; the final, the rest, is looked up whatever it is, even when empty.
    const bool twoLetterInitial = syllable.compare(0, 2, "zh") == 0 ||
                                  syllable.compare(0, 2, "ch") == 0 ||
                                  syllable.compare(0, 2, "sh") == 0;
    if (twoLetterInitial)
        return KeyCodeOf(tables, syllable.substr(0, 2)) + KeyCodeOf(tables, syllable.substr(2));
    return syllable.substr(0, 1) +
           KeyCodeOf(tables, syllable.substr(std::min<size_t>(1, syllable.size())));
}

void SplitSyllable(const AnsiString &syllable, AnsiString &initial, AnsiString &final)
{
    size_t length = 0;
    if (syllable.compare(0, 2, "zh") == 0 || syllable.compare(0, 2, "ch") == 0 ||
        syllable.compare(0, 2, "sh") == 0)
        length = 2;
    else if (!syllable.empty() && std::strchr("bpmfdtnlgkhjqxrzcsyw", syllable[0]))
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

void LoadSchemeToDrill(const AnsiString &fileName, const AnsiString &name,
                       const TStringList &syllables, TLoadedScheme &scheme)
{
    const AnsiString what = Ansi("双拼方案“") + name + Ansi("”");
    try {
        scheme.Lines.LoadFromFile(fileName);
        scheme.Lines.Sort();
        FillSchemeTables(scheme.Lines, scheme.Tables());
    } catch (const EFOpenError &) {
        throw Exception(Ansi("无法读取") + what + Ansi("的文件，仍使用原来的方案。"));
    } catch (const EListError &) {
        throw Exception(what + Ansi("中有一行没有“=”和键位，无法载入，仍使用原来的方案。"));
    }
    scheme.Answerable = AnswerableLines(scheme.Tables(), syllables);
    if (scheme.Answerable.empty())
        throw Exception(what + Ansi("不能为音节表 py.txt 中的任何音节给出两个键的编码，"
                                    "仍使用原来的方案。"));
}

void TLoadedScheme::MoveInto(TStringList &lines, const TSchemeTables &tables)
{
    lines = std::move(Lines);
    tables.Parts = std::move(Parts);
    tables.PartKeys = std::move(PartKeys);
    tables.Syllables = std::move(Syllables);
    tables.SyllableCodes = std::move(SyllableCodes);
    std::move(std::begin(Labels), std::end(Labels), tables.Labels);
}
