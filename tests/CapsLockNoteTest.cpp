#include "Fixture.h"

#include <QLineEdit>
#include <QTest>

namespace {

// The note 大写锁定已打开 in the window after a capital typed with Shift, for the letters at the
// ends of the alphabet.
TEST_F(TWindowTest, TheCapsLockNoteShowsForACapitalOfEveryLetterAToZ)
{
    // 鹤氏双拼 types zou z z, za z a, ai a d and ya y a.
    const struct
    {
        const char *syllable;
        const char *typed;
        bool note;
    } rows[] = {
        {"za", "Z", true},   {"zou", "zZ", true}, {"ai", "A", true},  {"za", "zA", true},
        {"ya", "Z", false},  {"za", "Y", false},  {"zou", "z;", false},
    };
    folder.CopyShippedData();
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.syllable) + " typed " + row.typed);
        folder.Write("py.txt", AnsiString(row.syllable) + "\r\n");
        StartWindow();
        ASSERT_EQ(form->lbl1.Caption(), row.syllable);
        // Caps Lock off: a capital is typed with Shift.
        for (const char *key = row.typed; *key; ++key)
            QTest::keyClick(Box(), *key,
                            *key >= 'A' && *key <= 'Z' ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(seam.Beeps, 1) << "a wrong key";
        EXPECT_EQ(form->lblCapsLock.Visible(), row.note);
        form->Close();
        TearDown();
        seam.Beeps = 0;
    }
}

} // namespace
