#pragma once

#include "toolkit/Text.h"

#include <exception>
#include <utility>

// The toolkit's errors, their messages in Chinese for the user. The program raises them and never
// catches them: the event dispatcher (Application.h) shows the message in an error box and the
// message loop goes on.
class Exception : public std::exception
{
public:
    explicit Exception(AnsiString message) : FMessage(std::move(message)) {}
    const AnsiString &Message() const { return FMessage; }
    const char *what() const noexcept override { return FMessage.c_str(); }

private:
    AnsiString FMessage;
};

// 无法打开文件“<full name>”：<the reason>
class EFOpenError : public Exception
{
public:
    EFOpenError(const AnsiString &fileName, const AnsiString &reason);
};

// 列表下标越界（<index>）
class EListError : public Exception
{
public:
    explicit EListError(int index);
};

// 图片不是有效的位图。
class EInvalidGraphic : public Exception
{
public:
    EInvalidGraphic();
};

// 无法写入文件“<full name>”。; with a reason, 无法写入设置文件“<full name>”：<reason>。
class EIniFileException : public Exception
{
public:
    explicit EIniFileException(const AnsiString &fileName);
    EIniFileException(const AnsiString &fileName, const AnsiString &reason);
};
