#include "Scheme.h"

#include "main.h"
#include "simString.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"

#include <algorithm>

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

int KeySlot(int key)
{
    if (key >= 0 && key < 26)
        return key;
    return key == kSemicolonKey ? kSemicolonSlot : -1;
}

bool IsKeyByte(char c)
{
    return KeySlot(TKB::KeyIndex(AnsiString(1, c))) >= 0;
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
        return KeySlot(TKB::KeyIndex(keys)) >= 0 ? TSchemeLine::Label : TSchemeLine::BadLabel;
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
        throw EFOpenError(fileName, Ansi("方案名不是方案文件夹中的文件名。"));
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
            tables.Labels[KeySlot(TKB::KeyIndex(fields[1]))] = fields[0];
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
        if (TKB::KeyIndex(tables.PartKeys[i]) == kSemicolonKey)
            return true;
    for (int i = 0; i < tables.SyllableCodes.Count(); ++i)
        if (tables.SyllableCodes[i].find(';') != AnsiString::npos)
            return true;
    return false;
}
