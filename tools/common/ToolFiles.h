#pragma once

// What the data tools share: reading the syllable list, and writing their table whole.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// The lines of a syllable list (CRLF or LF), empty ones left out. False, with a message on
// standard error, when the file cannot be read.
inline bool ReadSyllableList(const char *fileName, std::vector<std::string> &syllables)
{
    std::ifstream list(fileName);
    if (!list) {
        std::fprintf(stderr, "Cannot read %s\n", fileName);
        return false;
    }
    std::string line;
    while (std::getline(list, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            syllables.push_back(line);
    }
    return true;
}

// Writes text to fileName whole to a temporary file first, so that a failed run leaves the old
// file. False, with a message on standard error, when it cannot.
inline bool ReplaceFile(const std::string &fileName, const std::string &text)
{
    const std::string temporary = fileName + ".new";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        if (!out.flush()) {
            std::fprintf(stderr, "Cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
        std::fprintf(stderr, "Cannot replace %s\n", fileName.c_str());
        return false;
    }
    return true;
}
