/*
 * Puts each error's complete message together in its constructor and hands it to the base class,
 * which stores it.
 */
#include "toolkit/Exceptions.h"

#include <string>

// The reason brings its own closing "。", as none is added here.
EFOpenError::EFOpenError(const AnsiString &fileName, const AnsiString &reason)
    : Exception(Ansi("无法打开文件“") + fileName + Ansi("”：") + reason)
{}

EListError::EListError(int index)
    : Exception(Ansi("列表下标越界（") + std::to_string(index) + Ansi("）"))
{}

EInvalidGraphic::EInvalidGraphic() : Exception(Ansi("图片不是有效的位图。")) {}

EIniFileException::EIniFileException(const AnsiString &fileName)
    : Exception(Ansi("无法写入文件“") + fileName + Ansi("”。"))
{}

// The reason comes without a closing "。", which is appended here.
EIniFileException::EIniFileException(const AnsiString &fileName, const AnsiString &reason)
    : Exception(Ansi("无法写入设置文件“") + fileName + Ansi("”：") + reason + Ansi("。"))
{}
