#include "app/About.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString Packaged(const char *name)
{
    QFile file(QStringLiteral(MORVAUNT_PACKAGING_DIR) + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// The first capture of pattern in the packaging file name.
QString Found(const char *name, const char *pattern)
{
    const auto match = QRegularExpression(QString::fromUtf8(pattern)).match(Packaged(name));
    EXPECT_TRUE(match.hasMatch()) << name << ": " << pattern;
    return match.captured(1);
}

} // namespace

// The version the About box gives is the one the package, its changelog, the man page and the
// software centre's entry carry.
TEST(About, TheVersionIsThePackagesAndTheManPages)
{
    const QString version = QString::fromLatin1(ProgramVersion().c_str());
    ASSERT_FALSE(version.isEmpty());
    EXPECT_EQ(Found("changelog", R"re(^morvaunt \(([^)]+)\))re"), version);
    EXPECT_EQ(Found("morvaunt.1", R"re(^\.TH MORVAUNT 1 "[^"]*" "Morvaunt ([^"]+)")re"), version);
    EXPECT_EQ(Found("io.github.morvaunt.Morvaunt.metainfo.xml", R"re(<release version="([^"]+)")re"),
              version);
}

TEST(About, TheFirstLineAsEverAndTheVersionInTheSecond)
{
    const AnsiString text = AboutText();
    const AnsiString first = "Morvaunt 0.1 20090412\r\n";
    ASSERT_EQ(text.substr(0, first.size()), first);
    const AnsiString second = text.substr(first.size());
    EXPECT_EQ(second.find('\n'), AnsiString::npos);
    EXPECT_EQ(second.find(Ansi("版本 ") + ProgramVersion()), 0u) << second;
}
