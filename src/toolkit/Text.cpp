/*
 * Converts between program text and Unicode through Gb18030, and decides from a file's bytes
 * whether they are UTF-8 to convert or stay as they are.
 */
#include "toolkit/Text.h"

#include "toolkit/Gb18030.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>

QString ToUnicode(const AnsiString &text)
{
    return Gb18030::Decode(text);
}

AnsiString FromUnicode(const QString &text)
{
    return Gb18030::Encode(text);
}

AnsiString Ansi(const char *utf8)
{
    return FromUnicode(QString::fromUtf8(utf8));
}

AnsiString TextOfFile(const AnsiString &bytes)
{
    static const AnsiString kMark = "\xEF\xBB\xBF";
    const bool marked = bytes.compare(0, kMark.size(), kMark) == 0;
    const QByteArrayView body(bytes.data() + (marked ? kMark.size() : 0),
                              qsizetype(bytes.size() - (marked ? kMark.size() : 0)));
    const bool ascii = std::all_of(body.begin(), body.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!marked && ascii)
        return bytes;
    // Valid UTF-8 is exactly what decodes and encodes back to the same bytes.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Stateless makes a sequence cut off at the end an error instead of holding it for a next
    // call.
    const QString unicode = decoder.decode(body);
    // The GBK bytes D6 D0 fail here, since D0 cannot follow D6 in UTF-8, and are returned
    // unchanged.
    if (decoder.hasError() || unicode.toUtf8() != body)
        return bytes;
    return FromUnicode(unicode);
}
