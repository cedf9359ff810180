#pragma once

#include "toolkit/Text.h"

class QFile;

// File names are program text (GBK, and GB18030's four bytes for characters GBK lacks), so any
// name the file system holds makes the round trip. Both "/" and "\" separate folders; a trail
// byte of a Chinese character that happens to be 0x5C is never taken for a separator.

// The separator this system writes between a folder and a file name.
#ifdef _WIN32
constexpr char PathDelim = '\\';
#else
constexpr char PathDelim = '/';
#endif

// The executable's full file name.
AnsiString ExeFileName();
// The folder part of a file name, up to and including its last separator ("" when it has none).
AnsiString ExtractFilePath(const AnsiString &fileName);
// What follows the last separator.
AnsiString ExtractFileName(const AnsiString &fileName);
// The extension runs from the last "." of the file name part to its end; a name without one gets
// the new extension appended.
AnsiString ChangeFileExt(const AnsiString &fileName, const AnsiString &extension);
// Creates folder and every folder above it that is missing. False when it cannot, with the reason
// for the user in reason.
bool ForceDirectories(const AnsiString &folder, AnsiString &reason);
// The content of a regular file, byte for byte; raises EFOpenError when it cannot be read or is
// no regular file (a folder, a pipe, a device). At most limit
// bytes and one more are read, so a caller can tell a file that is longer than it takes.
AnsiString ReadFileBytes(const AnsiString &fileName, size_t limit = AnsiString::npos - 1);
// Opens file (named, not open) for reading when it is a regular file, without waiting on a pipe
// or a device. False otherwise, with errno's reason in error (0 when there is none), and the file
// left closed.
bool OpenRegularFile(QFile &file, int &error);
// The size of a regular file in bytes; -1 when it is missing, not a regular file or cannot be told.
long long FileSize(const AnsiString &fileName);
// Whether anything, a folder included, has that name.
bool FileExists(const AnsiString &fileName);
