#pragma once

#include <QByteArray>
#include <QString>

namespace jm {

// The part of text before the first occurrence of marker; empty when the marker does not occur.
QString TextBefore(const QString &text, const QString &marker);

// The part of text after the first occurrence of marker. When the marker does not occur the result
// is the text without its first gbkLength(marker) bytes (whole characters: a character that would be
// cut in half is dropped with them).
QString TextAfter(const QString &text, const QString &marker);

// Percent-encoding of the GBK bytes of text for a query value: * , - . / 0-9 @ A-Z _ a-z stay as they
// are, every other byte becomes %XX (upper-case hex); a space is %20.
QString UrlEncode(const QString &text);

// The bytes read as UTF-8 (up to the first NUL) and passed through GBK: characters that GBK lacks
// come back as '?'.
QString Utf8ToGbk(const QByteArray &bytes);

// Capture group 1 of the first match of pattern (case-insensitive, '.' matches line breaks), with
// every occurrence of the remove texts deleted. Empty when nothing matches or the pattern is invalid.
QString RegexExtract(const QString &text, const QString &pattern, const QString &remove1 = {},
                     const QString &remove2 = {}, const QString &remove3 = {});

// Every "<...>" tag removed (shortest match, across line breaks).
QString StripTags(const QString &text);

// Full-width ASCII forms (U+FF01..U+FF5E) and the ideographic space to their half-width forms.
QString toHalfWidth(const QString &text);

// Escapes & < > " ' for HTML text and attribute values.
QString htmlEscape(const QString &text);

} // namespace jm
