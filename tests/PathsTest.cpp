/*
 * Checks where the program finds its data and where it keeps settings, records and the user's
 * schemes, in a portable folder and in an installed prefix. Each test lays out a temporary root
 * and, where the layout matters, points the environment at it before the code under test runs. The
 * tests go from the bare decision of the paths, through single reads and writes with missing or
 * impossible folders, to one run of the whole window. The environment and Seam() are shared by the
 * process, so the helpers undo their changes in their destructors.
 */
#include "core/Paths.h"
#include "app/CommandLine.h"
#include "Fixture.h"
#include "app/SchemeChooser.h"

#include "record/RecordReader.h"
#include "record/RecordStore.h"
#include "core/Scheme.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Exceptions.h"
#include "toolkit/IniFile.h"
#include "toolkit/Seam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace {

// Sets (or, with nullptr, unsets) an environment variable for the life of the object.
class TEnvironment
{
public:
    // The old value is read in the initialiser list, before the body changes it. The name is kept
    // as a bare pointer, so it must outlive the object; the callers pass literals.
    TEnvironment(const char *name, const char *value)
        : FName(name), FHad(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name))
    {
        // An empty string counts as a value here: the variable is then set but empty, which is not
        // the same case as unset.
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~TEnvironment()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    const char *FName;
    // qgetenv() gives an empty array both for an unset variable and for an empty one, so this flag
    // is needed to restore the right state.
    bool FHad;
    QByteArray FOld;
};

// A temporary root where a test lays out a portable folder or an installed prefix.
class TRoot
{
public:
    // Joins with a slash and tidies nothing, so a trailing slash or a ".." in name stays in the
    // result. The tests compare paths as exact strings and count on that.
    AnsiString Path(const char *name = "") const
    {
        return FromUnicode(FDir.path()) + "/" + Ansi(name);
    }
    // The QByteArray makes its own copy, so it stays valid after the temporary path is gone.
    QByteArray Bytes(const char *name) const { return Path(name).c_str(); }
    // Makes the parent folders and replaces a file that is already there. The file is opened
    // without text mode, so "\r\n" reaches the disk as given. A failed ASSERT leaves this function
    // but not the test that called it.
    void Write(const char *name, const AnsiString &bytes = "x\r\n") const
    {
        const QString path = ToUnicode(Path(name));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
        file.write(bytes.data(), qint64(bytes.size()));
    }
    // A missing file gives "<missing>" rather than an empty string, so a comparison that fails
    // tells it from an empty file.
    AnsiString Read(const char *name) const
    {
        QFile file(ToUnicode(Path(name)));
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        const QByteArray bytes = file.readAll();
        return AnsiString(bytes.constData(), size_t(bytes.size()));
    }
    bool Exists(const char *name) const { return QFileInfo::exists(ToUnicode(Path(name))); }

private:
    // Deletes the folder with its contents when the TRoot goes, and makes TRoot impossible to
    // copy; tests share one by reference.
    QTemporaryDir FDir;
};

// An installed prefix under root, with the shipped data, and the user's base folders set there.
class TInstalled
{
public:
    TInstalled()
        : FConfig("XDG_CONFIG_HOME", root.Bytes("config")),
          FData("XDG_DATA_HOME", root.Bytes("data"))
    {
        const QDir data(QStringLiteral(MORVAUNT_DATA_DIR));
        const QString share = ToUnicode(root.Path("usr/share/morvaunt/"));
        // QFile::copy() makes no folders, so this comes first. It also makes usr/share/morvaunt on
        // the way, which the first loop copies into.
        QDir().mkpath(share + QStringLiteral("双拼方案"));
        for (const QString &name : QDir(data).entryList(QDir::Files))
            QFile::copy(data.filePath(name), share + name);
        // entryList(QDir::Files) does not go into subfolders, so the schemes need a loop of their
        // own.
        for (const QString &name :
             QDir(data.filePath(QStringLiteral("双拼方案"))).entryList(QDir::Files))
            QFile::copy(data.filePath(QStringLiteral("双拼方案/") + name),
                        share + QStringLiteral("双拼方案/") + name);
        // No file is put at usr/bin/morvaunt: the path alone leads to usr/share/morvaunt.
        Seam().ExeFileName = root.Path("usr/bin/morvaunt");
    }
    // Seam() outlives this object, and a path left in it would lead later tests into a deleted
    // folder.
    ~TInstalled() { Seam().ExeFileName.clear(); }

    // Must stay declared before FConfig and FData: members are built in this order, and their
    // initialisers already call root.Bytes(). On the way out the variables are restored first and
    // the folder is deleted last.
    TRoot root;

private:
    TEnvironment FConfig, FData;
};

} // namespace

// Runs DecidePaths() over a table of executables and XDG values. Data beside the executable makes
// the layout portable, data in ../share/morvaunt makes it installed, and with neither it is
// portable again. No executable is written, and some rows name folders that do not exist, because
// the decision must not depend on them.
TEST(Paths, AreDecidedByWhereTheDataIsFound)
{
    const TRoot root;
    root.Write("portable/py.txt");
    // The path passes through portable/, which the line before has made.
    root.Write("portable/../share/morvaunt/py.txt"); // beside the executable comes first
    root.Write("usr/share/morvaunt/py.txt");
    root.Write("file");
    const AnsiString home = root.Path("home");
    // Portable files are named after the executable without its suffix: Trainer.bin gives
    // Trainer.ini and Trainer.db. Installed files are called Morvaunt.ini and Morvaunt.db,
    // although the executable there is morvaunt.
    const struct
    {
        const char *name;
        const char *exe;    // under root
        // Empty and relative values must lead to the same folders under HOME as an unset variable.
        const char *config; // $XDG_CONFIG_HOME under root, "" empty, "rel" relative, nullptr unset
        const char *data;   // $XDG_DATA_HOME likewise
        TLayout layout;
        // The data and library folders end in a slash and the user's scheme folder does not; the
        // comparison is exact, so the rows have to keep to this.
        const char *dataFolder, *settings, *record, *userSchemes, *library; // under root
    } rows[] = {
        {"portable folder", "portable/Morvaunt", "config", "data", TLayout::Portable, "portable/",
         "portable/Morvaunt.ini", "portable/Morvaunt.db", "portable/双拼方案", "portable/"},
        {"portable folder, the executable renamed", "portable/Trainer.bin", nullptr, nullptr,
         TLayout::Portable, "portable/", "portable/Trainer.ini", "portable/Trainer.db",
         "portable/双拼方案", "portable/"},
        {"installed prefix, XDG variables set", "usr/bin/morvaunt", "config", "data",
         TLayout::Installed, "usr/share/morvaunt/", "config/morvaunt/Morvaunt.ini",
         "data/morvaunt/Morvaunt.db", "data/morvaunt/双拼方案", "usr/lib/morvaunt/"},
        {"installed prefix, XDG variables unset", "usr/bin/morvaunt", nullptr, nullptr,
         TLayout::Installed, "usr/share/morvaunt/", "home/.config/morvaunt/Morvaunt.ini",
         "home/.local/share/morvaunt/Morvaunt.db", "home/.local/share/morvaunt/双拼方案",
         "usr/lib/morvaunt/"},
        {"installed prefix, XDG variables empty", "usr/bin/morvaunt", "", "", TLayout::Installed,
         "usr/share/morvaunt/", "home/.config/morvaunt/Morvaunt.ini",
         "home/.local/share/morvaunt/Morvaunt.db", "home/.local/share/morvaunt/双拼方案",
         "usr/lib/morvaunt/"},
        {"installed prefix, XDG variables relative", "usr/bin/morvaunt", "rel", "rel",
         TLayout::Installed, "usr/share/morvaunt/", "home/.config/morvaunt/Morvaunt.ini",
         "home/.local/share/morvaunt/Morvaunt.db", "home/.local/share/morvaunt/双拼方案",
         "usr/lib/morvaunt/"},
        {"installed prefix, XDG variables at missing folders", "usr/bin/morvaunt", "no/config",
         "no/data", TLayout::Installed, "usr/share/morvaunt/", "no/config/morvaunt/Morvaunt.ini",
         "no/data/morvaunt/Morvaunt.db", "no/data/morvaunt/双拼方案", "usr/lib/morvaunt/"},
        {"installed prefix, config folder under a file", "usr/bin/morvaunt", "file/config", "data",
         TLayout::Installed, "usr/share/morvaunt/", "file/config/morvaunt/Morvaunt.ini",
         "data/morvaunt/Morvaunt.db", "data/morvaunt/双拼方案", "usr/lib/morvaunt/"},
        {"no data anywhere: portable, and the missing list is reported as ever",
         "none/opt/Morvaunt", "config", "data", TLayout::Portable, "none/opt/",
         "none/opt/Morvaunt.ini", "none/opt/Morvaunt.db", "none/opt/双拼方案", "none/opt/"},
    };
    const TEnvironment homeVariable("HOME", home.c_str());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Sorts the three kinds of value: nullptr becomes nullopt, "" and "rel" pass unchanged,
        // and anything else becomes an absolute path under root. "config" turns into the root's
        // path followed by "/config".
        const auto variable = [&](const char *value) -> std::optional<QByteArray> {
            if (!value)
                return std::nullopt;
            if (*value == 0 || QByteArray(value) == "rel")
                return QByteArray(value);
            return root.Bytes(value);
        };
        const std::optional<QByteArray> config = variable(row.config), data = variable(row.data);
        // nullopt becomes nullptr, which TEnvironment takes as unset. Both variables are restored
        // at the end of each pass, so no row sees the values of the one before.
        const TEnvironment configVariable("XDG_CONFIG_HOME",
                                          config ? config->constData() : nullptr);
        const TEnvironment dataVariable("XDG_DATA_HOME", data ? data->constData() : nullptr);

        // Must follow the two variables above, since the expected paths depend on them.
        const TPaths paths = DecidePaths(root.Path(row.exe));
        EXPECT_EQ(int(paths.Layout), int(row.layout));
        EXPECT_EQ(paths.DataFolder, root.Path(row.dataFolder));
        EXPECT_EQ(paths.DataFile(kSyllableFile), root.Path(row.dataFolder) + "py.txt");
        EXPECT_EQ(paths.SchemeFolder, root.Path(row.dataFolder) + Ansi("双拼方案"));
        EXPECT_EQ(paths.SettingsFile, root.Path(row.settings));
        EXPECT_EQ(paths.RecordFile, root.Path(row.record));
        EXPECT_EQ(paths.UserSchemeFolder, root.Path(row.userSchemes));
        EXPECT_EQ(paths.LibraryFolder, root.Path(row.library));
    }
}

// Covers a name found in both folders, in the user's alone, in the shipped one alone and in
// neither, then checks that the command line resolves names in the same way.
TEST(Paths, TheUsersSchemeOfANameWinsOverTheShippedOne)
{
    const TInstalled installed;
    const TRoot &root = installed.root;
    root.Write("data/morvaunt/双拼方案/自然码.txt", "iu=w\r\n");
    root.Write("data/morvaunt/双拼方案/mine.txt", "iu=e\r\n");
    EXPECT_EQ(SchemeFileName(Ansi("自然码")), root.Path("data/morvaunt/双拼方案/自然码.txt"));
    EXPECT_EQ(SchemeFileName(Ansi("mine")), root.Path("data/morvaunt/双拼方案/mine.txt"));
    EXPECT_EQ(SchemeFileName(Ansi("鹤氏双拼")),
              root.Path("usr/share/morvaunt/双拼方案/鹤氏双拼.txt"));
    // A name that is nowhere is looked for, and reported, in the shipped folder.
    EXPECT_EQ(SchemeFileName(Ansi("none")), root.Path("usr/share/morvaunt/双拼方案/none.txt"));
    // Seen from the user's scheme folder, three steps up is the root, so this name leads to the
    // mine.txt written above. It is refused although the file exists, whereas the merely unknown
    // name before it does not throw.
    EXPECT_THROW(SchemeFileName(Ansi("../../../data/morvaunt/双拼方案/mine")), EFOpenError);

    // The command line reads the same files: the user's 自然码 puts iu on W.
    std::ostringstream out, err;
    const QStringList arguments{QStringLiteral("morvaunt"), QStringLiteral("--codes"),
                                QStringLiteral("自然码")};
    EXPECT_EQ(RunCommandLine(arguments, out, err), 0) << err.str();
    // The initial q stays on its key and iu=w adds the w, hence "qw". The line breaks on both
    // sides make the search match a whole line.
    EXPECT_NE(out.str().find("\nqiu\tqw\n"), std::string::npos) << out.str();
}

TEST(Paths, AMissingFolderIsMadeAtTheFirstWrite)
{
    const TRoot root;
    const AnsiString settings = root.Path("no/config/morvaunt/Morvaunt.ini");
    // With Create the folder is made by the first write; neither the constructor nor a read may
    // make it.
    TIniFile ini(settings, TIniFile::TMissingFolder::Create);
    EXPECT_EQ(ini.ReadString(Ansi("常规"), Ansi("编码方案"), "none"), "none");
    EXPECT_FALSE(root.Exists("no")) << "reading makes nothing";
    ini.WriteString(Ansi("常规"), Ansi("编码方案"), Ansi("自然码"));
    // Read back while ini is still alive, so WriteString() has to put the value on disk itself and
    // not leave it to the destructor.
    EXPECT_EQ(root.Read("no/config/morvaunt/Morvaunt.ini"), Ansi("[常规]\r\n编码方案=自然码\r\n"));

    // Declared outside the block because the store's callback refers to it and must not outlive
    // it.
    std::vector<AnsiString> messages;
    {
        TRecordStore store(root.Path("no/data/morvaunt/Morvaunt.db"),
                           [&](const AnsiString &m) { messages.push_back(m); });
        TAttempt answer;
        answer.Scheme = Ansi("鹤氏双拼");
        answer.Syllable = "qiu";
        answer.Code = "qq";
        answer.G1 = 400;
        answer.G2 = 300;
        store.Add(answer);
        // Failed() is asked after Wait(), when the outcome of the added answer is settled.
        store.Wait();
        EXPECT_FALSE(store.Failed());
    }
    EXPECT_TRUE(messages.empty());
    TSchemeRecord record;
    AnsiString error;
    // The store is already destroyed here, so this reads what was really left in the file. An
    // ASSERT, because at("qiu") below would throw on an empty record.
    ASSERT_TRUE(ReadRecord(root.Path("no/data/morvaunt/Morvaunt.db"), Ansi("鹤氏双拼"),
                                   record, error))
        << error;
    EXPECT_EQ(record.Syllables.at("qiu").n, 1);
}

TEST(Paths, AFolderThatCannotBeMadeIsToldInChineseAndNothingIsLost)
{
    const TRoot root;
    root.Write("file", "keep\r\n");
    // A file where a folder should be: even root cannot make a folder below it.
    TIniFile ini(root.Path("file/config/morvaunt/Morvaunt.ini"), TIniFile::TMissingFolder::Create);
    try {
        // Caught by hand rather than with EXPECT_THROW, because the whole text is checked: it
        // names the settings file, the folder that could not be made and the file standing in its
        // way.
        ini.WriteString(Ansi("常规"), Ansi("编码方案"), Ansi("自然码"));
        ADD_FAILURE() << "no exception";
    } catch (const EIniFileException &e) {
        EXPECT_EQ(e.Message(),
                  Ansi("无法写入设置文件“") + root.Path("file/config/morvaunt/Morvaunt.ini") +
                      Ansi("”：无法创建文件夹“") + root.Path("file/config/morvaunt/") +
                      Ansi("”：“") + root.Path("file") + Ansi("”是一个文件，不是文件夹。"));
    }
    std::vector<AnsiString> messages;
    {
        // Building the store on an impossible path must not throw; the failure shows once an
        // answer is added.
        TRecordStore store(root.Path("file/data/Morvaunt.db"),
                           [&](const AnsiString &m) { messages.push_back(m); });
        TAttempt answer;
        answer.Scheme = "x";
        answer.Syllable = "qiu";
        answer.Code = "qq";
        store.Add(answer);
        store.Wait();
        EXPECT_TRUE(store.Failed());
        // Run inside the block, while the store that sends the message still exists.
        QCoreApplication::processEvents(); // the message comes through the event loop
    }
    // Exactly one message for the one failed answer; an ASSERT, since messages[0] is read next.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(Ansi("无法创建文件夹“") + root.Path("file/data/") + Ansi("”：“") +
                               root.Path("file") + Ansi("”是一个文件，不是文件夹")),
              AnsiString::npos)
        << ToUnicode(messages[0]).toStdString();
    // The file in the way must keep its bytes and not be replaced by a folder.
    EXPECT_EQ(root.Read("file"), "keep\r\n");
}

namespace {

// Runs the window over an installed prefix. The base class is built before installed, but both are
// ready before the test body runs, so the paths are in place when it calls StartWindow(). At the
// end installed goes first, before the base class is torn down.
class TInstalledWindowTest : public TWindowTest
{
protected:
    TInstalled installed;
    // Must follow installed, which it refers into.
    const TRoot &root = installed.root;
};

// Follows one session from start to close: an answer under the starting scheme, then three scheme
// choices that are copied, used in place and replaced in turn. The steps build on each other, so
// their order matters.
TEST_F(TInstalledWindowTest, KeepsSettingsRecordAndChosenSchemesInTheUsersFolders)
{
    root.Write("elsewhere/mine.txt", "iu=q\r\n");
    // Puts a different 国标双拼 in the user's folder for the last choice to replace. It also means
    // that folder exists before the dialog first opens.
    root.Write("data/morvaunt/双拼方案/国标双拼.txt", "iu=q\r\n");
    const QDir schemes(ToUnicode(root.Path("usr/share/morvaunt/双拼方案")));
    const QDir data(ToUnicode(root.Path("usr/share/morvaunt")));
    // Both listings are taken before the window starts and compared again after it closes.
    const QStringList shippedSchemes = schemes.entryList(QDir::Files);
    const QStringList shippedData = data.entryList(QDir::Files);
    StartWindow();
    // Errors[0] in the message is evaluated only if the check fails, and then there is at least
    // one error.
    ASSERT_TRUE(seam.Errors.empty()) << ToUnicode(seam.Errors[0]).toStdString();
    EXPECT_FALSE(root.Exists("config")) << "nothing is written before it is needed";
    form->FormFirstPaint();
    // Types one whole answer before any scheme is chosen, so it belongs to the starting scheme.
    QTest::keyClicks(Box(), ToUnicode(form->Expected()));

    std::optional<AnsiString> initialDir;
    // Stands in for a user who picks fileName and confirms. The inner function stays in Seam()
    // after choose returns, so it holds fileName by value; initialDir is noted before the choice
    // is acted on.
    const auto choose = [&](const AnsiString &fileName) {
        Seam().OpenDialog = [&, fileName](TOpenDialog &dialog) {
            initialDir = dialog.InitialDir;
            dialog.FileName = fileName;
            return true;
        };
        form->N1Click();
    };
    // A file from elsewhere goes into the user's folder, which the dialog opens on from then on.
    choose(root.Path("elsewhere/mine.txt"));
    EXPECT_EQ(*initialDir, root.Path("data/morvaunt/双拼方案"));
    EXPECT_EQ(form->Trainer.SchemeChoice(), "mine");
    EXPECT_EQ(root.Read("data/morvaunt/双拼方案/mine.txt"), "iu=q\r\n");
    // The choice is in the settings file at once, while the window is still open.
    EXPECT_EQ(root.Read("config/morvaunt/Morvaunt.ini"), Ansi("[常规]\r\n编码方案=mine\r\n"));
    // A shipped scheme is taken where it is.
    choose(root.Path("usr/share/morvaunt/双拼方案/自然码.txt"));
    EXPECT_EQ(form->Trainer.SchemeChoice(), Ansi("自然码"));
    EXPECT_FALSE(root.Exists("data/morvaunt/双拼方案/自然码.txt"));
    // Neither choice so far may have asked anything, so the single message counted below comes
    // from the third.
    EXPECT_TRUE(seam.Messages.empty());
    // ... unless the user's folder holds one of its name, which would win: then it replaces that
    // one, after asking.
    choose(root.Path("usr/share/morvaunt/双拼方案/国标双拼.txt"));
    ASSERT_EQ(seam.Messages.size(), 1u);
    EXPECT_EQ(form->Trainer.SchemeChoice(), Ansi("国标双拼"));
    // The user's copy held iu=q until now; equal contents show that the shipped file has replaced
    // it.
    EXPECT_EQ(root.Read("data/morvaunt/双拼方案/国标双拼.txt"),
              root.Read("usr/share/morvaunt/双拼方案/国标双拼.txt"));
    form->Close();

    EXPECT_TRUE(seam.Errors.empty());
    EXPECT_EQ(root.Read("config/morvaunt/Morvaunt.ini"), Ansi("[常规]\r\n编码方案=国标双拼\r\n"));
    TSchemeRecord record;
    AnsiString error;
    // The answer is found under 鹤氏双拼, the scheme in use when it was typed, although three others
    // have been chosen since.
    ASSERT_TRUE(
        ReadRecord(root.Path("data/morvaunt/Morvaunt.db"), Ansi("鹤氏双拼"), record, error))
        << error;
    EXPECT_EQ(record.Syllables.size(), 1u);
    EXPECT_EQ(schemes.entryList(QDir::Files), shippedSchemes) << "the shipped data stays as it is";
    EXPECT_EQ(data.entryList(QDir::Files), shippedData);
}

} // namespace
