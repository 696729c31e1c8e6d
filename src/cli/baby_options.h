#pragma once

#include "cli/cli.h"
#include "core/baby_info.h"

#include <QStringList>

namespace jm::cli {

// "--sex 男|女" and "--length 二字|…" into the baby information: an empty text leaves the field as
// it is; a wrong word gives the message to print (empty when all is well). lengths are the words
// the command offers, in index order.
QString applySex(const QString &word, BabyInfo &info);
QString applyLength(const QString &word, const QStringList &lengths, BabyInfo &info);

// Names one per line, or as a JSON array.
void printNames(const Context &ctx, const QStringList &names);

} // namespace jm::cli
