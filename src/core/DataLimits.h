#pragma once

#include "toolkit/Text.h"

#include <cstddef>

// Size limits of the data files beside the executable. Each is far above any real file of its
// kind (the shipped ones in brackets), so only a file of another kind meets it; it is refused
// before it is read, instead of holding up the start for seconds.
constexpr size_t kSyllableListLimit = 1024 * 1024; // py.txt (2 KB)
constexpr size_t kFrequencyLimit = 2 * 1024 * 1024; // freq.txt (9 KB)
constexpr size_t kSchemeLimit = 256 * 1024;         // a scheme file, also one chosen (0.5 KB)
constexpr size_t kKeyFaceLimit = 4 * 1024 * 1024;  // key0.bmp and key1.bmp (15 KB)

// The message for a file larger than its limit: names the file, its size and the limit.
AnsiString TooLargeMessage(const AnsiString &fileName, unsigned long long size, size_t limit);

// Raises Exception with TooLargeMessage when the file is larger than limit bytes. A file that is
// missing or cannot be told passes: reading it reports that.
void CheckDataFileSize(const AnsiString &fileName, size_t limit);

// The bytes of a data file within its limit. Raises EFOpenError when it cannot be read, and
// Exception with TooLargeMessage when it is larger: only the limit and one byte are read of it.
AnsiString ReadDataFile(const AnsiString &fileName, size_t limit);
