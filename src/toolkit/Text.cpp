#include "toolkit/Text.h"

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {
constexpr auto kFlags = QStringConverter::Flag::Stateless;

// Qt knows GB18030 only through ICU; without it every text would come out wrong, so stop at once.
template <typename Converter> Converter checked(Converter converter)
{
    if (!converter.isValid())
        qFatal("This Qt build cannot convert GB18030 text (Qt without ICU).");
    return converter;
}

// Whether the text ends in the first bytes of a character whose rest is missing; the converter
// drops those silently.
bool EndsInACutCharacter(const AnsiString &text)
{
    const auto at = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
    size_t i = 0;
    while (i < text.size()) {
        if (at(i) < 0x81 || at(i) > 0xFE) {
            ++i;
        } else if (i + 1 == text.size()) {
            return true;
        } else if (at(i + 1) >= 0x30 && at(i + 1) <= 0x39) {
            // The four-byte form, or a lead byte before a digit that is not its trail.
            if (i + 3 >= text.size())
                return i + 2 == text.size() || (at(i + 2) >= 0x81 && at(i + 2) <= 0xFE);
            i += 4;
        } else {
            i += 2;
        }
    }
    return false;
}
} // namespace

QString ToUnicode(const AnsiString &text)
{
    static QStringDecoder decoder = checked(QStringDecoder("GB18030", kFlags));
    QString unicode = decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
    if (EndsInACutCharacter(text))
        unicode += QChar(QChar::ReplacementCharacter);
    return unicode;
}

AnsiString FromUnicode(const QString &text)
{
    static QStringEncoder encoder = checked(QStringEncoder("GB18030", kFlags));
    const QByteArray bytes = encoder.encode(text);
    return AnsiString(bytes.constData(), size_t(bytes.size()));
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
    QStringDecoder decoder(QStringConverter::Utf8, kFlags);
    const QString unicode = decoder.decode(body);
    if (decoder.hasError() || unicode.toUtf8() != body)
        return bytes;
    return FromUnicode(unicode);
}
