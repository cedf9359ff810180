#include "Fixture.h"

#include "app/main.h"
#include "core/simString.h"
#include "toolkit/Graphics.h"
#include "toolkit/StringList.h"
#include "toolkit/Text.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct TShippedScheme
{
    const char *name; // UTF-8
    const char *id;   // for the test's name
};
const TShippedScheme kSchemes[] = {
    {"鹤氏双拼", "Heshi"},        {"自然码", "Ziranma"},           {"智能ABC", "ZhinengABC"},
    {"拼音加加", "Pinyinjiajia"}, {"中文之星", "Zhongwenzhixing"}, {"国标双拼", "Guobiao"},
    {"微软双拼", "Weiruan"},      {"搜狗双拼", "Sougou"},          {"紫光双拼", "Ziguang"},
};

void PrintTo(const TShippedScheme &scheme, std::ostream *out)
{
    *out << scheme.name;
}

QString DataPath(const QString &name)
{
    return QDir(QStringLiteral(MORVAUNT_DATA_DIR)).filePath(name);
}

QString SchemePath(const QString &name)
{
    return DataPath(QStringLiteral("双拼方案/") + name + QStringLiteral(".txt"));
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return file.readAll();
}

// GBK that decodes without a fault, with no character from the user-defined areas (which decode
// without complaint to the private use area), and that encodes back to the same bytes.
void ExpectStrictGbk(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    ASSERT_TRUE(decoder.isValid());
    const QString text = decoder(bytes);
    EXPECT_FALSE(decoder.hasError());
    for (const QChar c : text)
        EXPECT_FALSE(c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF)
            << "U+" << std::hex << c.unicode();
    QStringEncoder encoder("GBK");
    EXPECT_EQ(QByteArray(encoder(text)), bytes);
}

// Every line ends in CR LF, the last one included; no bare CR or LF, no NUL.
void ExpectCrLfLines(const QByteArray &bytes)
{
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains('\0'));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at " << i;
        }
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
        }
    }
}

bool IsLowerLetter(char c)
{
    return c >= 'a' && c <= 'z';
}

// A byte of a shipped code: a lower-case letter, or ; for the key right of L.
bool IsLowerKey(char c)
{
    return IsLowerLetter(c) || c == ';';
}

// The rows of a reference table (UTF-8, tab-separated, a header line first unless told).
std::vector<QStringList> ReferenceRows(const char *name, bool header = true)
{
    QFile file(QDir(QStringLiteral(MORVAUNT_REFERENCE_DIR)).filePath(QString::fromUtf8(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    std::vector<QStringList> rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (qsizetype i = header ? 1 : 0; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty())
            rows.push_back(lines[i].trimmed().split(QLatin1Char('\t')));
    return rows;
}

TEST(ShippedData, TheSchemeFolderHoldsTheNineSchemesAndNothingElse)
{
    const QStringList files = QDir(DataPath(QStringLiteral("双拼方案"))).entryList(QDir::Files);
    std::set<std::string> names, expected;
    for (const QString &file : files) {
        EXPECT_TRUE(file.endsWith(QStringLiteral(".txt"))) << file.toStdString();
        names.insert(file.chopped(4).toStdString());
    }
    for (const TShippedScheme &scheme : kSchemes)
        expected.insert(scheme.name);
    EXPECT_EQ(names, expected);
}

TEST(ShippedData, TheTextFilesAreGbkWithCrLfLineEnds)
{
    std::vector<QString> paths = {DataPath(QStringLiteral("py.txt"))};
    for (const TShippedScheme &scheme : kSchemes)
        paths.push_back(SchemePath(QString::fromUtf8(scheme.name)));
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = ReadAll(path);
        ExpectStrictGbk(bytes);
        ExpectCrLfLines(bytes);
    }
}

TEST(ShippedData, TheSyllableListHoldsDistinctLowerCaseSyllables)
{
    TStringList syllables;
    syllables.LoadFromFile(FromUnicode(DataPath(QStringLiteral("py.txt"))));
    EXPECT_EQ(syllables.Count(), 405);
    std::set<AnsiString> seen;
    for (int i = 0; i < syllables.Count(); ++i) {
        const AnsiString &line = syllables[i];
        EXPECT_FALSE(line.empty()) << "line " << i;
        for (char c : line)
            EXPECT_TRUE(IsLowerLetter(c)) << "line " << i << ": " << line;
        EXPECT_TRUE(seen.insert(line).second) << "twice: " << line;
    }
}

TEST(ShippedData, BothKeyFacesAre70By70BitmapsThatDiffer)
{
    TBitmap normal, highlighted;
    normal.LoadFromFile(FromUnicode(DataPath(QStringLiteral("key0.bmp"))));
    highlighted.LoadFromFile(FromUnicode(DataPath(QStringLiteral("key1.bmp"))));
    EXPECT_EQ(normal.Width(), 70);
    EXPECT_EQ(normal.Height(), 70);
    EXPECT_EQ(highlighted.Width(), 70);
    EXPECT_EQ(highlighted.Height(), 70);
    EXPECT_NE(normal.Image(), highlighted.Image());
}

// Each shipped scheme, started as a user starts it: the shipped files beside the executable and the
// scheme named in the settings file.
class TShippedSchemeTest : public TWindowTest, public testing::WithParamInterface<TShippedScheme>
{
};

TEST_P(TShippedSchemeTest, StartsAndGivesEverySyllableATwoKeyCode)
{
    folder.CopyShippedData();
    const AnsiString name = Ansi(GetParam().name);
    folder.Write("Morvaunt.ini", Ansi("[常规]\r\n编码方案=") + name + "\r\n");
    StartWindow();

    ASSERT_TRUE(seam.Errors.empty()) << seam.Errors.front();
    EXPECT_EQ(form->Caption(), "Morvaunt - " + name);
    ASSERT_EQ(form->Trainer.Syllables().Count(), 405);
    for (int i = 0; i < form->Trainer.Syllables().Count(); ++i) {
        const AnsiString &syllable = (form->Trainer.Syllables())[i];
        const AnsiString code = form->CodeOf(syllable);
        EXPECT_TRUE(code.size() == 2 && IsLowerKey(code[0]) && IsLowerKey(code[1]))
            << syllable << " -> \"" << code << "\"";
    }

    // Every part line's key code is one lower-case letter or ;, as typed; the twelve syllables
    // without a consonant initial are given whole.
    ASSERT_EQ(form->Trainer.Scheme().Parts.Count(), form->Trainer.Scheme().PartKeys.Count());
    for (int i = 0; i < form->Trainer.Scheme().PartKeys.Count(); ++i) {
        const AnsiString &key = (form->Trainer.Scheme().PartKeys)[i];
        EXPECT_TRUE(key.size() == 1 && IsLowerKey(key[0])) << (form->Trainer.Scheme().Parts)[i] << "=" << key;
    }
    EXPECT_EQ(form->Trainer.Scheme().Syllables.Count(), 12);

    // Every key that carries something has one Chinese character of GB 2312 level 1 as its label,
    // each a different one; the ; key only where the scheme uses it.
    const bool semicolon = form->KB->FSemicolonKey;
    EXPECT_EQ(semicolon, form->Trainer.Scheme().Parts.IndexOf("ing") >= 0 &&
                             (form->Trainer.Scheme().PartKeys)[form->Trainer.Scheme().Parts.IndexOf("ing")] == ";");
    std::set<AnsiString> labels;
    for (int slot = 0; slot < kKeyCount; ++slot) {
        SCOPED_TRACE(std::string(1, slot == kSemicolonSlot ? ';' : char('a' + slot)));
        const AnsiString &label = form->Trainer.Scheme().Labels[slot];
        if (slot == kSemicolonSlot && !semicolon) {
            EXPECT_EQ(label, "");
            continue;
        }
        ASSERT_EQ(label.size(), 2u) << label;
        const int code =
            (static_cast<unsigned char>(label[0]) << 8) | static_cast<unsigned char>(label[1]);
        EXPECT_TRUE(code >= 0xB0A1 && code <= 0xD7F9) << label;
        EXPECT_TRUE(labels.insert(label).second) << "twice: " << label;
    }
}

// Every syllable of the shipped list gets, through the drill's own derivation, the code the
// reference tables give: the key of its initial (zh, ch and sh from the layout, any other its own
// letter) and that of its final, or the whole code of a syllable without a consonant initial.
TEST_P(TShippedSchemeTest, EverySyllableGetsTheReferenceCode)
{
    const QString scheme = QString::fromUtf8(GetParam().name);
    std::map<QString, QString> keys, whole;
    for (const QStringList &row : ReferenceRows("layouts.tsv"))
        if (row.value(0) == scheme)
            keys[row.value(1)] = row.value(2);
    for (const QStringList &row : ReferenceRows("zero-initial.tsv"))
        if (row.value(0) == scheme)
            whole[row.value(1)] = row.value(2);
    ASSERT_EQ(keys.size(), 37u);
    ASSERT_EQ(whole.size(), 12u);
    std::vector<QString> syllables;
    for (const QStringList &row : ReferenceRows("syllables.txt", false))
        syllables.push_back(row.value(0));
    ASSERT_EQ(syllables.size(), 405u);

    folder.CopyShippedData();
    folder.Write("Morvaunt.ini", Ansi("[常规]\r\n编码方案=") + FromUnicode(scheme) + "\r\n");
    StartWindow();
    ASSERT_TRUE(seam.Errors.empty()) << seam.Errors.front();
    ASSERT_EQ(form->Trainer.Syllables().Count(), 405);
    for (int i = 0; i < form->Trainer.Syllables().Count(); ++i) {
        const QString syllable = syllables[size_t(i)];
        EXPECT_EQ(ToUnicode((form->Trainer.Syllables())[i]), syllable) << "line " << i + 1;
        QString expected;
        if (whole.count(syllable)) {
            expected = whole[syllable];
        } else {
            const bool twoLetters =
                QStringList{QStringLiteral("zh"), QStringLiteral("ch"), QStringLiteral("sh")}
                    .contains(syllable.left(2));
            const qsizetype initial = twoLetters ? 2 : 1;
            const QString first = syllable.left(initial);
            expected = (initial == 2 ? keys[first] : first) + keys[syllable.mid(initial)];
        }
        EXPECT_EQ(ToUnicode(form->CodeOf(FromUnicode(syllable))), expected)
            << syllable.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, TShippedSchemeTest, testing::ValuesIn(kSchemes),
                         [](const testing::TestParamInfo<TShippedScheme> &info) {
                             return std::string(info.param.id);
                         });

} // namespace
