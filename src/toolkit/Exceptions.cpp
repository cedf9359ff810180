#include "toolkit/Exceptions.h"

#include <string>

EFOpenError::EFOpenError(const AnsiString &fileName, const AnsiString &reason)
    : Exception("Cannot open file \"" + fileName + "\". " + reason)
{}

EListError::EListError(int index)
    : Exception("List index out of bounds (" + std::to_string(index) + ")")
{}

EInvalidGraphic::EInvalidGraphic() : Exception("Bitmap image is not valid") {}

EIniFileException::EIniFileException(const AnsiString &fileName)
    : Exception("Unable to write to " + fileName)
{}

EIniFileException::EIniFileException(const AnsiString &fileName, const AnsiString &reason)
    : Exception(Ansi("无法写入设置文件“") + fileName + Ansi("”：") + reason + Ansi("。"))
{}
