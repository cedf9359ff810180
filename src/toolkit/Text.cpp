#include "toolkit/Text.h"

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
// Stateless: a lone lead byte at the end decodes to a replacement character instead of being held
// back for a next call that never comes.
constexpr auto kFlags = QStringConverter::Flag::Stateless;

// Qt knows GBK only through ICU; without it every text would come out wrong, so stop at once.
template <typename Converter> Converter checked(Converter converter)
{
    if (!converter.isValid())
        qFatal("This Qt build cannot convert GBK text (Qt without ICU).");
    return converter;
}
} // namespace

QString ToUnicode(const AnsiString &text)
{
    static QStringDecoder decoder = checked(QStringDecoder("GBK", kFlags));
    return decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
}

AnsiString FromUnicode(const QString &text)
{
    static QStringEncoder encoder = checked(QStringEncoder("GBK", kFlags));
    const QByteArray bytes = encoder.encode(text);
    return AnsiString(bytes.constData(), size_t(bytes.size()));
}

AnsiString Ansi(const char *utf8)
{
    return FromUnicode(QString::fromUtf8(utf8));
}
