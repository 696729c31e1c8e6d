#include "generators/combination.h"

#include "core/file_io.h"
#include "core/gbk.h"
#include "core/paths.h"
#include "core/resources.h"
#include "core/text.h"
#include "core/text_encoding.h"
#include "engine/dictionary.h"
#include "engine/numerology.h"
#include "generate/classic.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>

#include <functional>
#include <vector>

namespace jm {

QString CombinationDefaultInput()
{
    return QStringLiteral("圣诚杰泽鹤轩辉皓君玮豪博鼎楷国益佑天南泰宇");
}

QStringList ExtractCombinationCharacters(const QString &text)
{
    // Only Chinese characters with a two-byte GBK form are name characters; everything else
    // (letters, digits, every kind of punctuation and symbol, emoji) falls away.
    const QString half = toHalfWidth(text);
    QStringList out;
    QSet<QChar> seen;
    for (QChar c : half) {
        if (!IsNameCharacter(c) || seen.contains(c))
            continue;
        seen.insert(c);
        out << QString(c);
    }
    return out;
}

QString CombinationArchivePath()
{
    return WorkDir() + QStringLiteral("组词模式存档.txt");
}

QString ReadCombinationArchive()
{
    // The archive is ours, but it is read back like any file: a plain file of a sane size, and
    // only its characters count, in either encoding.
    const QByteArray bytes = readRegularFile(CombinationArchivePath(), 64 * 1024);
    return ExtractCombinationCharacters(decodeTextPrefix(bytes)).join(QString());
}

bool WriteCombinationArchive(const QStringList &characters)
{
    return WriteExportFile(CombinationArchivePath(), characters.join(QString()));
}

QString CombinationTooManyText(int count)
{
    return QStringLiteral("为保证正常运行,请不要输入超过100个汉字.当前字数:") +
           QString::number(count);
}

qint64 CombinationTotal(qsizetype characters, int givenLength)
{
    return givenLength == 1 ? qint64(characters) : qint64(characters) * qint64(characters);
}

namespace {

// What a run needs of each character, looked up once.
struct Facts {
    QString ch;
    int simplified = 0;
    int kangxi = 0;
    QString element;
};

Facts factsOf(QStringView ch)
{
    Facts f;
    f.ch = ch.toString();
    f.simplified = SimplifiedStrokes(ch);
    f.kangxi = KangxiStrokes(ch);
    f.element = CharElement(ch);
    return f;
}

// Calls emit for every name of the run, in order; stops when emit returns false.
void runCombination(const QString &surname, const QStringList &characters, int givenLength,
                    const std::function<bool(NameCandidate &&)> &emitName)
{
    QList<Facts> surnameFacts;
    for (QStringView ch : splitCharacters(surname))
        surnameFacts.append(factsOf(ch));
    QList<Facts> chars;
    for (const QString &c : characters)
        chars.append(factsOf(c));

    int surnameStrokes[2] = {0, 0};
    int surnameSimplified = 0;
    int surnameKangxi = 0;
    QString surnameElements;
    for (int i = 0; i < surnameFacts.size(); ++i) {
        if (i < 2)
            surnameStrokes[i] = surnameFacts.at(i).kangxi;
        surnameSimplified += surnameFacts.at(i).simplified;
        surnameKangxi += surnameFacts.at(i).kangxi;
        surnameElements += surnameFacts.at(i).element;
    }
    const int surnameLength = int(surnameFacts.size());

    // The grids, the triple and the score depend on the given name's strokes alone: work them out
    // once for every stroke pair (a run of 100 characters has a few hundred distinct pairs).
    struct Scored {
        bool done = false;
        QString grids;
        QString sancai;
        QString score;
    };
    constexpr int kStrokeRange = 128;
    std::vector<Scored> scored(size_t(kStrokeRange) * (kStrokeRange + 1));
    auto scoredFor = [&](const int *strokes, int count) -> const Scored & {
        const bool inRange = strokes[0] >= 0 && strokes[0] < kStrokeRange && strokes[1] >= 0 &&
                             strokes[1] < kStrokeRange;
        static thread_local Scored spare;
        Scored &slot = inRange ? scored[size_t(strokes[0]) * kStrokeRange +
                                        size_t(count == 1 ? kStrokeRange : strokes[1])]
                               : spare;
        if (!slot.done || !inRange) {
            const NameScore score =
                ScoreGrids(GridsFromStrokes(surnameStrokes, surnameLength, strokes, count));
            slot.grids = score.grids.text();
            slot.sancai = score.sanCai.text();
            slot.score = ScoreText(score.total);
            slot.done = true;
        }
        return slot;
    };

    auto make = [&](const Facts *first, const Facts *second) {
        const Facts *given[2] = {first, second};
        const int count = second ? 2 : 1;
        NameCandidate c;
        c.name.reserve(surname.size() + count);
        c.name = surname;
        c.elements.reserve(surnameElements.size() + count);
        c.elements = surnameElements;
        int simplified = surnameSimplified;
        int kangxi = surnameKangxi;
        int strokes[2] = {0, 0};
        for (int k = 0; k < count; ++k) {
            c.name += given[k]->ch;
            simplified += given[k]->simplified;
            kangxi += given[k]->kangxi;
            c.elements += given[k]->element;
            strokes[k] = given[k]->kangxi;
        }
        c.simplified = QString::number(simplified);
        c.kangxi = QString::number(kangxi);
        const Scored &s = scoredFor(strokes, count);
        c.grids = s.grids;
        c.sancai = s.sancai;
        c.score = s.score;
        return c;
    };

    const qsizetype n = chars.size();
    if (givenLength == 1) {
        for (qsizetype i = 0; i < n; ++i)
            if (!emitName(make(&chars.at(i), nullptr)))
                return;
        return;
    }
    for (qsizetype i = 0; i < n; ++i) {
        for (qsizetype j = 0; j < n; ++j) {
            if (!emitName(make(&chars.at(i), &chars.at(j))))
                return;
        }
    }
}

} // namespace

QList<NameCandidate> CombinationNames(const QString &surname, const QStringList &characters,
                                      int givenLength)
{
    QList<NameCandidate> out;
    out.reserve(CombinationTotal(characters.size(), givenLength));
    runCombination(surname, characters, givenLength, [&](NameCandidate &&c) {
        c.number = QString::number(out.size() + 1);
        out.append(std::move(c));
        return true;
    });
    return out;
}

void SortCombinationRows(QList<QStringList> &rows)
{
    if (rows.isEmpty())
        return;
    SortRows(rows, int(NameCandidateColumns().size()), 7, false, false, SortInteger);
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i][0] = QString::number(i + 1);
}

CombinationWorker::CombinationWorker(const QString &surname, const QStringList &characters,
                                     int givenLength, QObject *parent)
    : BatchWorker(parent), surname_(surname), characters_(characters),
      givenLength_(givenLength == 1 ? 1 : 2),
      total_(CombinationTotal(characters.size(), givenLength_))
{
}

void CombinationWorker::work()
{
    qint64 done = 0;
    QElapsedTimer sinceReport;
    sinceReport.start();
    emit progressed(0, total_);
    runCombination(surname_, characters_, givenLength_, [&](NameCandidate &&c) {
        if (!checkpoint())
            return false;
        ++done;
        c.number = QString::number(done);
        addRow(c.cells());
        if (sinceReport.elapsed() >= 100) {
            sinceReport.restart();
            emit progressed(done, total_);
        }
        return true;
    });
    if (!isCancelled())
        emit progressed(done, total_);
}

} // namespace jm
