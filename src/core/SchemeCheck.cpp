/*
 * Tests a scheme against the syllable list in two ways: as a table of codes, one line per
 * syllable, and as a report of what is wrong with the scheme. The table goes through the ordinary
 * loader, which has already dropped bad lines. The report reads the raw lines itself, so that it
 * can number them, then drops and sorts them as the loader does before it fills the tables. Both
 * work on a TScheme local to the call and write into the caller's list, emptied first.
 */
#include "core/SchemeCheck.h"

#include "core/Scheme.h"
#include "toolkit/Files.h"

#include <map>
#include <utility>
#include <vector>

namespace {

// A scheme's tables of its own, apart from the window's.
AnsiString Quoted(const AnsiString &text)
{
    return Ansi("“") + text + Ansi("”");
}

// a, b 和 c
AnsiString JoinNames(const std::vector<AnsiString> &names)
{
    AnsiString text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? Ansi(" 和 ") : Ansi("、");
        text += names[i];
    }
    return text;
}

AnsiString Lower(AnsiString text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// A line as it can be printed: a NUL byte shown as "\0".
AnsiString Printable(const AnsiString &line)
{
    AnsiString text;
    for (char c : line)
        text += c == '\0' ? AnsiString("\\0") : AnsiString(1, c);
    return text;
}

// The key's name as printed on it.
AnsiString KeyName(int slot)
{
    return AnsiString(1, KeyLetter(slot));
}

// Why a line is not understood, or empty when it is.
AnsiString Fault(TSchemeLine kind, const TStringList &fields)
{
    // The bad label, part and syllable kinds are given only after two fields were found, so
    // fields[1] exists there. A line with a NUL may have fewer, so its case leaves the fields
    // alone.
    switch (kind) {
    case TSchemeLine::Broken:
        return Ansi("没有“=”后的键，这一行不用");
    case TSchemeLine::BadLabel:
        return Ansi("标签的键") + Quoted(fields[1]) + Ansi("不是键盘上的键（字母或 ;），这一行不用");
    case TSchemeLine::BadPart:
        return Ansi("键") + Quoted(fields[1]) + Ansi("不是键盘上的一个键（字母或 ;），这一行不用");
    case TSchemeLine::BadSyllable:
        return Ansi("整音节行要写成 '音节=两个键，例如 'ang=ah，这一行不用");
    case TSchemeLine::NulByte:
        return Ansi("含有 NUL 字节（0x00），方案文件里不会有它，这一行不用");
    case TSchemeLine::Part:
        // The loader takes a capital here and keeps it, so this line is named but still used: with
        // iu=Q, qiu gets the code "qQ".
        if (fields[1].size() != 1 ||
            !(fields[1][0] == ';' || (fields[1][0] >= 'a' && fields[1][0] <= 'z')))
            return Ansi("键") + Quoted(fields[1]) + Ansi("应是一个小写字母或 ;");
        return AnsiString();
    case TSchemeLine::Empty:
    case TSchemeLine::Label:
    case TSchemeLine::Syllable:
        break;
    }
    return AnsiString();
}

} // namespace

// The result runs parallel to syllables: one entry each, empty where the scheme gives no code of
// two keys. What the loader raises passes through to the caller.
std::vector<AnsiString> CodesOf(const AnsiString &name, const TStringList &syllables,
                                std::vector<int> *skipped, TStringList *whole)
{
    TStringList lines;
    TScheme own;
    const TSchemeTables tables = own.Tables();
    LoadSchemeFile(name, lines, tables, skipped);
    const bool semicolonKey = UsesSemicolonKey(tables);
    std::vector<AnsiString> codes;
    for (int i = 0; i < syllables.Count(); ++i) {
        const AnsiString code = SchemeCode(tables, syllables[i]);
        codes.push_back(IsTwoKeyCode(code, semicolonKey) ? code : AnsiString());
    }
    // Moved out only after the loop, because tables refers to this same list and SchemeCode
    // searches it.
    if (whole)
        *whole = std::move(own.Syllables);
    return codes;
}

// A syllable without a usable code keeps its line, with nothing after the tab.
void SchemeCodes(const AnsiString &name, TStringList &out, std::vector<int> *skipped)
{
    out.Clear();
    TStringList syllables;
    LoadSyllableList(syllables);
    const std::vector<AnsiString> codes = CodesOf(name, syllables, skipped);
    for (int i = 0; i < syllables.Count(); ++i)
        out.Add(syllables[i] + "\t" + codes[size_t(i)]);
}

bool CheckScheme(const AnsiString &name, TStringList &out)
{
    out.Clear();
    TStringList lines, syllables, fields, understood;
    // The file in its own order, for line numbers; the syllables only once the scheme is found.
    ReadSchemeLines(SchemeFileName(name), lines);
    LoadSyllableList(syllables);

    // Whole-syllable lines by the syllable they give (letter case ignored, as the lookup does):
    // the line number of the first.
    std::map<AnsiString, int> wholeLines;
    int named = 0;
    // Every remark about a single line goes through here, so named counts them all for the result.
    // The index i is from 0, the printed number from 1.
    const auto nameLine = [&](int i, const AnsiString &fault) {
        ++named;
        out.Add(Ansi("第 ") + std::to_string(i + 1) + Ansi(" 行") + Quoted(Printable(lines[i])) +
                Ansi("：") + fault + Ansi("。"));
    };
    for (int i = 0; i < lines.Count(); ++i) {
        const TSchemeLine kind = ClassifySchemeLine(lines[i], fields);
        const AnsiString fault = Fault(kind, fields);
        if (!fault.empty())
            nameLine(i, fault);
        if (kind == TSchemeLine::Syllable) {
            const AnsiString syllable = fields[0].substr(1);
            const auto [first, added] = wholeLines.try_emplace(Lower(syllable), i + 1);
            if (!added)
                nameLine(i, Ansi("音节 ") + syllable + Ansi(" 已由第 ") + std::to_string(first->second) +
                             Ansi(" 行给出整个编码，练习只用其中一行"));
            else if (syllables.IndexOf(syllable) < 0)
                nameLine(i, Ansi("py.txt 中没有音节") + Quoted(syllable) + Ansi("，这一行不起作用"));
        }
        // The rest of the check reads the scheme as the loader does, without the lines it skips.
        if (!IsSkippedLine(kind))
            understood.Add(lines[i]);
    }
    // Order matters to the tables: of two labels for one key, the later in sorted order stays.
    // Line numbers no longer hold after this, so they are all reported above.
    understood.Sort();
    TScheme own;
    const TSchemeTables tables = own.Tables();
    FillSchemeTables(understood, tables);

    int missing = 0;
    std::map<AnsiString, std::vector<AnsiString>> byCode;
    std::vector<AnsiString> codeOrder;
    const bool semicolonKey = UsesSemicolonKey(tables);
    for (int i = 0; i < syllables.Count(); ++i) {
        const AnsiString code = SchemeCode(tables, syllables[i]);
        // With no line for iu, qiu gets just "q" and is counted as missing, with "q" shown. A zh
        // syllable with neither part found gets an empty code, and the bracket is left out.
        if (!IsTwoKeyCode(code, semicolonKey)) {
            ++missing;
            out.Add(Ansi("音节 ") + syllables[i] + Ansi(" 没有两个键的编码") +
                    (code.empty() ? AnsiString() : Ansi("（只得到") + Quoted(code) + Ansi("）")) +
                    Ansi("。"));
            continue;
        }
        std::vector<AnsiString> &sharing = byCode[code];
        // The map is ordered by code; codeOrder keeps the order in which the syllable list first
        // reaches each code, for the report.
        if (sharing.empty())
            codeOrder.push_back(code);
        sharing.push_back(syllables[i]);
    }
    for (const AnsiString &code : codeOrder) {
        const std::vector<AnsiString> &sharing = byCode[code];
        if (sharing.size() > 1)
            out.Add(Ansi("音节 ") + JoinNames(sharing) + Ansi(" 的编码都是 ") + code + Ansi("。"));
    }

    std::vector<AnsiString> keyParts[kKeyCount];
    for (int i = 0; i < tables.PartKeys.Count(); ++i) {
        const int slot = KeySlotOf(tables.PartKeys[i]);
        if (slot >= 0)
            keyParts[slot].push_back(tables.Parts[i]);
    }
    // Only keys that carry a part need a label here; keys used by whole-syllable lines alone are
    // not looked at.
    for (int slot = 0; slot < kKeyCount; ++slot)
        if (!keyParts[slot].empty() && tables.Labels[slot].empty())
            out.Add(Ansi("键 ") + KeyName(slot) + Ansi(" 上有 ") + JoinNames(keyParts[slot]) +
                    Ansi("，却没有标签。"));

    const AnsiString count = std::to_string(syllables.Count());
    if (missing == 0)
        out.Add(Ansi("py.txt 的 ") + count + Ansi(" 个音节都有两个键的编码。"));
    else
        out.Add(Ansi("py.txt 的 ") + count + Ansi(" 个音节中有 ") + std::to_string(missing) +
                Ansi(" 个没有两个键的编码。"));
    // Shared codes and missing labels are reported but do not make the check fail.
    return missing == 0 && named == 0;
}
