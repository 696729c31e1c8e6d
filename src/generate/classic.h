#pragma once

#include "core/baby_info.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace jm {

class RandomSource;

// The classic run: curated given names from the name pool document, shuffled, followed by random
// names drawn from the character pool document, deduplicated and wrapped for display. Everything
// here is plain text work; fetching the documents lives in pool_documents.h and the window only
// shows what comes back.

inline constexpr int kClassicRandomNames = 3000;
inline constexpr QChar kPlaceholderSurname = QChar(0x90B9); // 邹

// Progress of a long step, 0 … 100.
using ProgressFn = std::function<void(int)>;

// The text of a pool document as fetched: UTF-8 when the bytes are valid UTF-8 (a server that sends
// UTF-8 by mistake), otherwise GBK. Empty bytes give the empty text.
QString DecodePoolDocument(const QByteArray &bytes);

// A character whose GBK form is two bytes and that is a Chinese character: the only kind the pools
// and the names may hold.
bool IsNameCharacter(QChar ch);
bool IsNameText(QStringView text);

// The text between the braces of the first "section{…}" in document (shortest match); empty when
// there is none.
QString PoolSection(const QString &document, const QString &section);

// Pool p (1 男2, 2 女2, 3 男3_1, 4 男3_2, 5 女3_1, 6 女3_2) as "邹" + given name + " " for every given
// name; empty when the document holds no "男", the section is missing or empty. Pieces that are not
// made of Chinese characters are left out.
QString LoadPool(const QString &nameDocument, int poolNumber);

// The names of text (two spaces read as one, split on single spaces, empty pieces kept) in random
// order, each followed by two spaces.
QString ShuffleNames(const QString &text, RandomSource &random);

// The character pool of a sex (1 男, 2 女): the Chinese characters of its section, in order.
QString CharacterPool(const QString &charDocument, int sexCode);

// One character drawn uniformly from pool; empty when the pool is empty.
QString DrawCharacter(const QString &pool, RandomSource &random);

// The pools a run of this sex (1, 2) and given-name length (1 … 3) uses: {first, second}; 0 = none.
std::pair<int, int> PoolsFor(int sexCode, int givenLength);

// The raw result of a fresh run (steps 5–7): the shuffled curated names with the surname in place
// of the placeholder, then count random names of surname + givenLength drawn characters, every
// placeholder replaced once more. Progress 0 … 80 is reported while the random part is built.
QString AssembleClassic(const QString &surname, int sexCode, int givenLength,
                        const QString &nameDocument, const QString &charDocument,
                        RandomSource &random, int count = kClassicRandomNames,
                        const ProgressFn &progress = {});

// One left-to-right pass that turns every two spaces into one (three spaces become two).
QString CollapseDoubleSpaces(const QString &text);

struct FormattedResult {
    QString normalized; // the raw text with double spaces collapsed: what the cache file keeps
    QString display;    // names separated by two spaces, "\r\n" closing each line
    QStringList names;  // the names shown, in order
};

// The format step: collapse, split, drop every piece already contained in the text shown so far
// (a piece that is part of an earlier name counts as contained), and close a line after the first
// name that overflows widthPx at 13 px per character plus 13 px for the gap and a 10 px margin.
// Progress 80 … 100.
FormattedResult FormatResult(const QString &raw, int widthPx, const ProgressFn &progress = {});

// The names of a result text as every reader takes them: line breaks removed, two spaces read as
// one, split on single spaces, empty pieces skipped.
QStringList ReadResultNames(const QString &text);

// The cache file's name: surname, sex code, given-name length, "真", year, month, day and hour as
// the boxes show them, ".dat". Characters that could leave the folder or upset a file system
// ("/", "\", control characters, a leading ".") are replaced by "_".
QString ClassicCacheFileName(const BabyInfo &info);

// Reads a cache file back; empty when it is missing, empty, not clean GBK, or holds anything but
// names of this surname with the expected length (a damaged file means a fresh run).
QStringList ReadClassicCache(const QString &path, const QString &surname, int givenLength);
QString ReadClassicCacheText(const QString &path, const QString &surname, int givenLength);

// Writes the normalised text as GBK, replacing the file atomically. False when it failed.
bool WriteClassicCache(const QString &path, const QString &normalized);

// The surname as the run takes it: every space (also full-width) removed. isValidSurname is false
// when it is shorter than one character or holds anything but one or two Chinese characters.
QString CleanSurname(const QString &typed);
bool IsValidSurname(const QString &surname);

} // namespace jm
