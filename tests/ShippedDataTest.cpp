#include "Fixture.h"

#include "main.h"
#include "simString.h"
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

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct TScheme
{
    const char *name; // UTF-8
    const char *id;   // for the test's name
};
const TScheme kSchemes[] = {
    {"鹤氏双拼", "Heshi"},        {"自然码", "Ziranma"},           {"智能ABC", "ZhinengABC"},
    {"拼音加加", "Pinyinjiajia"}, {"中文之星", "Zhongwenzhixing"}, {"国标双拼", "Guobiao"},
};

void PrintTo(const TScheme &scheme, std::ostream *out)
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

} // namespace

TEST(ShippedData, TheSchemeFolderHoldsTheSixSchemesAndNothingElse)
{
    const QStringList files = QDir(DataPath(QStringLiteral("双拼方案"))).entryList(QDir::Files);
    std::set<std::string> names, expected;
    for (const QString &file : files) {
        EXPECT_TRUE(file.endsWith(QStringLiteral(".txt"))) << file.toStdString();
        names.insert(file.chopped(4).toStdString());
    }
    for (const TScheme &scheme : kSchemes)
        expected.insert(scheme.name);
    EXPECT_EQ(names, expected);
}

TEST(ShippedData, TheTextFilesAreGbkWithCrLfLineEnds)
{
    std::vector<QString> paths = {DataPath(QStringLiteral("py.txt"))};
    for (const TScheme &scheme : kSchemes)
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
    EXPECT_EQ(syllables.Count(), 393);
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
class TShippedSchemeTest : public TWindowTest, public testing::WithParamInterface<TScheme>
{
};

TEST_P(TShippedSchemeTest, StartsAndGivesEverySyllableATwoLetterCode)
{
    folder.CopyShippedData();
    const AnsiString name = Ansi(GetParam().name);
    folder.Write("Morvaunt.ini", Ansi("[常规]\r\n编码方案=") + name + "\r\n");
    StartWindow();

    ASSERT_TRUE(seam.Errors.empty()) << seam.Errors.front();
    EXPECT_EQ(form->Caption(), "Morvaunt - " + name);
    ASSERT_EQ(form->FSyllables->Count(), 393);
    for (int i = 0; i < form->FSyllables->Count(); ++i) {
        const AnsiString &syllable = (*form->FSyllables)[i];
        const AnsiString code = form->CodeOf(syllable);
        EXPECT_TRUE(code.size() == 2 && IsLowerLetter(code[0]) && IsLowerLetter(code[1]))
            << syllable << " -> \"" << code << "\"";
    }

    // Every part line's key code is one lower-case letter, as typed.
    ASSERT_EQ(form->FParts->Count(), form->FPartKeys->Count());
    for (int i = 0; i < form->FPartKeys->Count(); ++i) {
        const AnsiString &key = (*form->FPartKeys)[i];
        EXPECT_TRUE(key.size() == 1 && IsLowerLetter(key[0])) << (*form->FParts)[i] << "=" << key;
    }

    // Every key carries one Chinese character as its label.
    for (int key = 0; key < 26; ++key) {
        SCOPED_TRACE(std::string(1, char('a' + key)));
        EXPECT_EQ(KeyLabels[key].size(), 2u) << KeyLabels[key];
        EXPECT_TRUE(StartsWithHanzi(KeyLabels[key])) << KeyLabels[key];
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, TShippedSchemeTest, testing::ValuesIn(kSchemes),
                         [](const testing::TestParamInfo<TScheme> &info) {
                             return std::string(info.param.id);
                         });
