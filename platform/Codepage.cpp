#include "Codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

std::string ToCp936(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()) * 2);
    // One code point at a time, so that each one the code page lacks becomes
    // exactly one "?", whatever the converter would substitute. A converter
    // that has met such a character starts afresh for the next one.
    QStringEncoder encoder("GBK");
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        const QByteArray bytes = encoder.encode(QStringView(text).mid(i, len));
        if (encoder.hasError() || bytes.isEmpty()) {
            out.push_back('?');
            encoder = QStringEncoder("GBK");
        } else {
            out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        i += len;
    }
    return out;
}

QString FromCp936(std::string_view bytes)
{
    QStringDecoder decoder("GBK");
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
