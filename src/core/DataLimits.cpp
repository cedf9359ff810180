#include "core/DataLimits.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Files.h"

#include <string>

namespace {

// Sizes as a reader takes them in: KB up to a megabyte, MB beyond.
AnsiString SizeText(unsigned long long size)
{
    if (size < 1024 * 1024)
        return std::to_string((size + 1023) / 1024) + " KB";
    return std::to_string((size + 1024 * 1024 - 1) / (1024 * 1024)) + " MB";
}

} // namespace

AnsiString TooLargeMessage(const AnsiString &fileName, unsigned long long size, size_t limit)
{
    const AnsiString sizeText = size > limit && SizeText(size) == SizeText(limit)
                                    ? std::to_string(size) + Ansi(" 字节")
                                    : SizeText(size);
    return Ansi("文件“") + fileName + Ansi("”有 ") + sizeText + Ansi("，超过了这类文件 ") +
           SizeText(limit) + Ansi(" 的上限，不是本程序的数据文件，没有读取。");
}

void CheckDataFileSize(const AnsiString &fileName, size_t limit)
{
    const long long size = FileSize(fileName);
    if (size >= 0 && static_cast<unsigned long long>(size) > limit)
        throw Exception(TooLargeMessage(fileName, static_cast<unsigned long long>(size), limit));
}

AnsiString ReadDataFile(const AnsiString &fileName, size_t limit)
{
    CheckDataFileSize(fileName, limit);
    // A file that grows between the look and the read, or a pipe, is still held to the limit.
    const AnsiString bytes = ReadFileBytes(fileName, limit);
    if (bytes.size() > limit)
        throw Exception(TooLargeMessage(fileName, bytes.size(), limit));
    return bytes;
}
