#include "core/text_encoding.h"

#include "core/file_io.h"
#include "core/gbk.h"
#include "core/settings.h"

#include <QStringDecoder>

namespace jm {

QString encodingName(TextEncoding encoding)
{
    return encoding == TextEncoding::Gbk ? QStringLiteral("GBK") : QStringLiteral("UTF-8");
}

std::optional<TextEncoding> encodingFromName(QStringView name)
{
    const QString n = name.trimmed().toString().toLower();
    if (n == QLatin1String("utf-8") || n == QLatin1String("utf8"))
        return TextEncoding::Utf8;
    if (n == QLatin1String("gbk") || n == QLatin1String("cp936") || n == QLatin1String("gb2312") ||
        n == QLatin1String("gb18030"))
        return TextEncoding::Gbk;
    return std::nullopt;
}

TextEncoding ExportEncoding()
{
    const QString stored = ReadSetting(QString::fromUtf16(kExportEncodingKey));
    return encodingFromName(stored).value_or(TextEncoding::Utf8);
}

bool SetExportEncoding(TextEncoding encoding)
{
    return WriteSetting(QString::fromUtf16(kExportEncodingKey), encodingName(encoding));
}

QByteArray encodeText(QStringView text, TextEncoding encoding)
{
    return encoding == TextEncoding::Gbk ? toGbk(text) : text.toUtf8();
}

QString decodeText(QByteArrayView bytes, TextEncoding *detected)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (detected)
            *detected = TextEncoding::Utf8;
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    if (detected)
        *detected = TextEncoding::Gbk;
    return fromGbk(bytes);
}

QString decodeTextPrefix(QByteArrayView bytes, TextEncoding *detected)
{
    // A UTF-8 character is at most four bytes: try the cuts that could end a whole one.
    for (qsizetype drop = 0; drop < 4 && drop < bytes.size(); ++drop) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes.first(bytes.size() - drop));
        if (!utf8.hasError()) {
            if (detected)
                *detected = TextEncoding::Utf8;
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
            return text;
        }
    }
    if (detected)
        *detected = TextEncoding::Gbk;
    // A GBK character is one or two bytes; a lone lead byte at the end decodes to U+FFFD.
    QString text = fromGbk(bytes);
    if (text.endsWith(QChar(QChar::ReplacementCharacter)))
        text.chop(1);
    return text;
}

bool writeTextFile(const QString &path, const QString &text, TextEncoding encoding)
{
    return writeFileAtomically(path, encodeText(text, encoding));
}

bool WriteExportFile(const QString &path, const QString &text)
{
    return writeTextFile(path, text, ExportEncoding());
}

} // namespace jm
