#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace jm {

// The encodings of the text files the program writes for people to read: the exported name lists,
// the favourites' name logs, the combination archive. UTF-8 is what Linux editors expect; GBK is
// kept for files meant for the older Windows program, which reads nothing else.
enum class TextEncoding { Utf8, Gbk };

// The setting that chooses the encoding of exports: "UTF-8" (the default) or "GBK".
inline constexpr char16_t kExportEncodingKey[] = u"导出编码";

// "UTF-8" or "GBK".
QString encodingName(TextEncoding encoding);
// The encoding a name stands for ("utf-8", "UTF8", "gbk", "cp936", "GB2312" …; letter case
// ignored), or nothing for an unknown name.
std::optional<TextEncoding> encodingFromName(QStringView name);

// The encoding the setting asks for; UTF-8 when it is missing or unknown.
TextEncoding ExportEncoding();
bool SetExportEncoding(TextEncoding encoding);

QByteArray encodeText(QStringView text, TextEncoding encoding);

// Text read back from a file in either encoding: bytes that are valid UTF-8 are taken as UTF-8
// (a leading byte-order mark is dropped), anything else as GBK. Plain ASCII reads the same either
// way. detected, when given, receives the encoding that was used.
QString decodeText(QByteArrayView bytes, TextEncoding *detected = nullptr);
// The same for the first bytes of a longer file, which may end inside a character: that partial
// character is dropped.
QString decodeTextPrefix(QByteArrayView bytes, TextEncoding *detected = nullptr);

// Writes text to path in the given encoding, replacing the file in one step (writeFileAtomically).
bool writeTextFile(const QString &path, const QString &text, TextEncoding encoding);
// The same in the encoding of ExportEncoding().
bool WriteExportFile(const QString &path, const QString &text);

} // namespace jm
