#include "Fixture.h"

#include "toolkit/Dialogs.h"
#include "toolkit/Seam.h"

#include <QAction>

#include <optional>

namespace {

class TChooserTest : public TWindowTest
{
protected:
    // Answers the open-file dialog with fileName (UTF-8), or cancels it; keeps what the program
    // set up.
    void Answer(std::optional<const char *> fileName)
    {
        Seam().OpenDialog = [this, fileName](TOpenDialog &dialog) {
            filter = dialog.Filter;
            initialDir = dialog.InitialDir;
            preset = dialog.FileName;
            if (!fileName)
                return false;
            dialog.FileName = Ansi(*fileName);
            return true;
        };
    }

    AnsiString filter, initialDir, preset;
};

} // namespace

TEST_F(TChooserTest, KeepsTheChosenFileNameWithoutItsExtension)
{
    folder.CopyShippedData();
    StartWindow();
    const struct
    {
        const char *chosen;
        const char *name;
    } rows[] = {
        {"/somewhere/else/自然码.txt", "自然码"},
        {"/tmp/my scheme.ini", "my scheme"},
        {"/tmp/a.b.c.txt", "a.b.c"},
        {"/tmp/nodot", "nodot"},
        {"/tmp/.txt", ""},
        {"/tmp/MixedCase.TXT", "MixedCase"},
        {"/tmp/dir.d/plain", "plain"},
    };
    for (const auto &row : rows) {
        Answer(row.chosen);
        form->N1Click();
        EXPECT_EQ(form->FSchemeName, Ansi(row.name)) << row.chosen;
    }
    EXPECT_EQ(filter, "*.txt|*.txt");
    EXPECT_EQ(initialDir, folder.Path() + Ansi("双拼方案"));
    EXPECT_EQ(preset, "");
}

TEST_F(TChooserTest, ChoiceTakesEffectAtTheNextStartOnly)
{
    folder.CopyShippedData();
    StartWindow();
    Answer(std::nullopt);
    form->N1Click();
    EXPECT_EQ(form->FSchemeName, Ansi("鹤氏双拼")) << "cancel changes nothing";

    Answer("/anywhere/智能ABC.txt");
    form->N1Click();
    EXPECT_EQ(form->FSchemeName, Ansi("智能ABC"));
    EXPECT_EQ(form->Caption(), Ansi("Morvaunt - 鹤氏双拼"));
    EXPECT_EQ(form->CodeOf("zhuang"), "vl") << "the loaded scheme stays";
    EXPECT_TRUE(seam.Errors.empty());

    form->Close();
    EXPECT_EQ(folder.Settings(), Ansi("[常规]\r\n编码方案=智能ABC\r\n"));

    // The next start loads the chosen scheme.
    TearDown();
    StartWindow();
    EXPECT_EQ(form->Caption(), Ansi("Morvaunt - 智能ABC"));
    EXPECT_EQ(form->CodeOf("zhuang"), "at");
}

TEST_F(TChooserTest, SchemeChosenOutsideTheFolderFailsAtTheNextStartIfItIsNotThere)
{
    folder.CopyShippedData();
    StartWindow();
    Answer("/elsewhere/mine.txt");
    form->N1Click();
    form->Close();
    TearDown();

    StartWindow();
    ASSERT_EQ(seam.Errors.size(), 1u);
    EXPECT_EQ(seam.Errors[0].rfind(
                  "Cannot open file \"" + folder.Path() + Ansi("双拼方案") + "/mine.txt\". ", 0),
              0u)
        << seam.Errors[0];
    EXPECT_EQ(form->Caption(), "Morvaunt");
}

TEST_F(TWindowTest, AboutBoxShowsTheVersionAndWhatTheProgramIsFor)
{
    folder.CopyShippedData();
    StartWindow();
    form->A1Click();
    ASSERT_EQ(seam.Messages.size(), 1u);
    const auto &box = seam.Messages[0];
    const AnsiString firstLine = "Morvaunt 0.1 20090412\r\n";
    EXPECT_EQ(box.Text.substr(0, firstLine.size()), firstLine);
    EXPECT_GT(box.Text.size(), firstLine.size());
    EXPECT_EQ(box.Text.find('\n', firstLine.size()), AnsiString::npos) << "two lines only";
    EXPECT_EQ(box.Caption, "");
    EXPECT_EQ(box.Flags, unsigned(MB_OK | MB_ICONINFORMATION));
    // The About box changes nothing.
    EXPECT_EQ(form->FSchemeName, Ansi("鹤氏双拼"));
    EXPECT_TRUE(seam.Errors.empty());
}

TEST_F(TWindowTest, MenuItemsRunTheirCommands)
{
    folder.CopyShippedData();
    StartWindow();
    int dialogs = 0;
    Seam().OpenDialog = [&](TOpenDialog &) {
        ++dialogs;
        return false;
    };
    form->N1.Handle()->trigger();
    form->A1.Handle()->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(seam.Messages.size(), 1u);
}
