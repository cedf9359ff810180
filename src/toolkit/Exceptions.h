#pragma once

#include "toolkit/Text.h"

#include <exception>
#include <utility>

// The toolkit's errors. The program raises them and never catches them: the event dispatcher
// (Application.h) shows the message in an error box and the message loop goes on.
class Exception : public std::exception
{
public:
    explicit Exception(AnsiString message) : FMessage(std::move(message)) {}
    const AnsiString &Message() const { return FMessage; }
    const char *what() const noexcept override { return FMessage.c_str(); }

private:
    AnsiString FMessage;
};

// "Cannot open file "<full name>". <system's reason>"
class EFOpenError : public Exception
{
public:
    EFOpenError(const AnsiString &fileName, const AnsiString &reason);
};

// "List index out of bounds (<index>)"
class EListError : public Exception
{
public:
    explicit EListError(int index);
};

// "Bitmap image is not valid"
class EInvalidGraphic : public Exception
{
public:
    EInvalidGraphic();
};

// "Unable to write to <full name>"; with a reason, in Chinese, the folder's
class EIniFileException : public Exception
{
public:
    explicit EIniFileException(const AnsiString &fileName);
    EIniFileException(const AnsiString &fileName, const AnsiString &reason);
};
