#pragma once

#include "toolkit/Text.h"

// Where the program's files live. The names of its files are written here once, and one function
// decides every folder, for the window and the command line alike.
//
// Portable layout: the data lies beside the executable, and so do the settings and the record
// (named after the executable). Installed layout: the executable in <prefix>/bin and the data in
// <prefix>/share/morvaunt; the settings then go to $XDG_CONFIG_HOME/morvaunt, the record and the
// user's own schemes to $XDG_DATA_HOME/morvaunt. Which one is told by where the data is found.

// File names in the data folder; the scheme folder's name is GBK program text like any other.
constexpr const char *kSyllableFile = "py.txt";
constexpr const char *kFrequencyFile = "freq.txt";
constexpr const char *kWordsFile = "words.txt";
constexpr const char *kNormalFaceFile = "key0.bmp";
constexpr const char *kLitFaceFile = "key1.bmp";
AnsiString SchemeFolderName();
// The settings and the record in the installed layout; a portable one takes their extensions.
constexpr const char *kSettingsFile = "Morvaunt.ini";
constexpr const char *kRecordFile = "Morvaunt.db";

enum class TLayout { Portable, Installed };

struct TPaths
{
    TLayout Layout = TLayout::Portable;
    AnsiString DataFolder;       // ends in a separator
    AnsiString SchemeFolder;     // the shipped schemes
    AnsiString UserSchemeFolder; // the user's own, read first; the chooser copies into it
    AnsiString SettingsFile;
    AnsiString RecordFile;
    AnsiString LibraryFolder; // the chart's library; ends in a separator

    AnsiString DataFile(const char *name) const { return DataFolder + name; }
    // The file of scheme name: the user's when there is one, else the shipped one.
    AnsiString SchemeFile(const AnsiString &name) const;
};

// The paths of a program whose executable is exeFileName: portable when the syllable list lies
// beside it, installed when it lies in ../share/morvaunt, else portable (and the missing list is
// reported as ever). The user's folders follow $XDG_CONFIG_HOME and $XDG_DATA_HOME; one that is
// unset, empty or relative means its default under $HOME.
TPaths DecidePaths(const AnsiString &exeFileName);
// This program's paths, from ExeFileName().
TPaths ProgramPaths();
// The folder the chart's library is loaded from, beside the running executable's data.
AnsiString LibraryFolder();
