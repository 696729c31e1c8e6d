#pragma once

#include <QByteArray>
#include <QString>

namespace jm {

// Code page 936. Text lives in QString inside the program; these convert at the edges (files the
// program writes as GBK, pages served with charset gb2312, query strings). Characters that GBK lacks
// become '?'.
QByteArray toGbk(QStringView text);
QString fromGbk(QByteArrayView bytes);

// Length of the text in GBK bytes: 1 for ASCII, 2 for a Chinese character.
qsizetype gbkLength(QStringView text);

// Length in GBK bytes of one UTF-16 code point starting at text[i] (a surrogate pair counts as one
// unit).
int gbkCharLength(QStringView text, qsizetype i);

} // namespace jm
