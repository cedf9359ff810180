#pragma once

#include "toolkit/Text.h"

class QDialog;
class TForm;

enum : unsigned {
    MB_OK = 0x00,
    MB_YESNO = 0x04,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100 // No, not Yes, is what Enter presses: for a question that destroys
};
// The button that closed a message box.
enum : int { IDOK = 1, IDYES = 6, IDNO = 7 };

// A modal message box owned by the active window; the caption is its title. Returns the button
// that closed it (closing a Yes/No box otherwise counts as No).
int MessageBox(const AnsiString &text, const AnsiString &caption, unsigned flags);
// The error box that shows an exception's message.
void ShowErrorBox(const AnsiString &message);

// Runs a dialog of the program's own modally, Qt's texts in Chinese; returns its result.
int ExecDialog(QDialog &dialog);

// The open-file dialog, modal and owned by its form. Filter pairs are "shown|pattern", separated
// by "|" as well; the pattern lists names by their ending ("*.txt"), letter case included, as the
// file system tells names apart by it.
class TOpenDialog
{
public:
    explicit TOpenDialog(TForm &owner) : FOwner(owner) {}
    AnsiString Filter;
    AnsiString InitialDir;
    AnsiString FileName;
    // True when the user confirmed a file, whose full name is then in FileName.
    bool Execute();

private:
    TForm &FOwner;
};
