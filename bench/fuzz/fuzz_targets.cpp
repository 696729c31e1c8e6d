// libFuzzer targets for the parsers that read what others wrote: the settings file, HTTP requests
// as they come off a socket, and the query and form values of the content service. Built and run
// by bench/fuzz.sh (not part of the normal build). One target per build, chosen with
// -DFUZZ_SETTINGS, -DFUZZ_HTTP, -DFUZZ_QUERY or -DFUZZ_POOLS (the classic run's pool documents and
// kept runs). Besides crashes and sanitizer reports, each target
// stops on a broken promise of the code it drives (abort() with a message).

#include "core/random.h"
#include "core/settings.h"
#include "generate/classic.h"
#include "service/content_service.h"
#include "service/http_front.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

[[noreturn]] void broken(const char *what)
{
    fprintf(stderr, "broken promise: %s\n", what);
    abort();
}

#if defined(FUZZ_SETTINGS)

// The file is whatever the input says; a write of one key must keep every value that could be
// read before (other keys) and read back the value written.
void fuzzSettings(const uint8_t *data, size_t size)
{
    static const QString dir = [] {
        char tmpl[] = "/dev/shm/jm-fuzz-XXXXXX";
        const char *made = mkdtemp(tmpl);
        return QString::fromLocal8Bit(made ? made : "/tmp");
    }();
    const QString file = dir + QStringLiteral("/Norvexsoft.p");
    QFile::remove(file + QStringLiteral(".bak"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QString main = QStringLiteral("嘉名起名软件");
    const QStringList keys = {QStringLiteral("编辑框1.内容"), QStringLiteral("组合框_年"),
                              QStringLiteral("a"), QStringLiteral("k")};
    QStringList before;
    for (const QString &k : keys)
        before << jm::readIniValue(file, main, k, QStringLiteral("\x01missing"));
    const QString other = jm::readIniValue(file, QStringLiteral("other"), QStringLiteral("a"),
                                           QStringLiteral("\x01missing"));
    const QString value = QStringLiteral("值=\\n\x1b");
    if (!jm::writeIniValue(file, main, QStringLiteral("fuzz.key"), value))
        broken("a write to a writable file failed");
    if (jm::readIniValue(file, main, QStringLiteral("fuzz.key"), {}) != value)
        broken("the value written does not read back");
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (jm::readIniValue(file, main, keys.at(i), QStringLiteral("\x01missing")) != before.at(i))
            broken("an unrelated value changed");
    }
    if (jm::readIniValue(file, QStringLiteral("other"), QStringLiteral("a"),
                         QStringLiteral("\x01missing")) != other)
        broken("a value of another section changed");
}

#elif defined(FUZZ_HTTP)

// The input arrives in pieces (the first byte sets their size); the parser must stay within its
// budgets whatever comes.
void fuzzHttp(const uint8_t *data, size_t size)
{
    if (size == 0)
        return;
    jm::HttpLimits limits;
    limits.maxTarget = 256;
    limits.maxHeaders = 512;
    limits.maxBody = 1024;
    jm::HttpRequestParser parser(limits);
    const size_t step = size_t(data[0]) + 1;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const size_t length = size - 1;
    for (size_t at = 0; at < length; at += step) {
        parser.append(QByteArrayView(bytes + at, qsizetype(std::min(step, length - at))));
        while (true) {
            const auto r = parser.next();
            if (r == jm::HttpRequestParser::Result::Error) {
                const int s = parser.errorStatus();
                if (s != 400 && s != 413 && s != 414 && s != 431 && s != 501 && s != 505)
                    broken("an unexpected error status");
                return;
            }
            if (r == jm::HttpRequestParser::Result::NeedMore)
                break;
            const jm::HttpRequest req = parser.takeRequest();
            if (req.body.size() > limits.maxBody || req.target.size() > limits.maxTarget ||
                !req.target.startsWith('/'))
                broken("a request past its limits");
            qsizetype headerBytes = 0;
            for (const auto &[name, value] : req.headers)
                headerBytes += name.size() + value.size() + 3;
            if (headerBytes > limits.maxHeaders)
                broken("headers past their limit");
            // What the service makes of it must not crash either.
            jm::ContentService::parse(req.method, req.target, req.header("content-type"), req.body);
        }
        // Bounded by what one piece adds to the longest line the parser may still be waiting on.
        if (parser.buffered() > qsizetype(step) + limits.maxHeaders + limits.maxTarget + 1024)
            broken("the parser holds more than its budgets");
    }
}

#elif defined(FUZZ_QUERY)

// Target, content type and body separated by the first two NUL bytes.
void fuzzQuery(const uint8_t *data, size_t size)
{
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> parts = all.split('\0');
    const QByteArray target = parts.value(0);
    const QByteArray type = parts.value(1);
    const QByteArray body = parts.mid(2).join('\0');
    for (const char *method : {"GET", "POST"}) {
        const auto parsed = jm::ContentService::parse(method, target, type, body);
        if (const auto *r = std::get_if<jm::ServiceRequest>(&parsed)) {
            if (!r->path.startsWith(QLatin1Char('/')) || r->path.contains(QChar(0)))
                broken("a path that does not start with / or holds NUL");
        } else if (std::get<jm::ServiceReply>(parsed).status != 400) {
            broken("a refusal that is not 400");
        }
    }
    const auto decoded = jm::percentDecode(all, true);
    if (decoded && decoded->size() > all.size())
        broken("decoding made the text longer");
    jm::decodeQueryText(all);
}

#elif defined(FUZZ_POOLS)

// A pool document as a server might send it, and the same bytes as a kept classic run: the pools
// hold only Chinese characters, a run shows no name twice, and a kept run is either refused or
// names of the surname.
void fuzzPools(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString doc = jm::DecodePoolDocument(bytes);
    jm::RandomSource random(size);
    for (int p = 1; p <= 6; ++p) {
        for (const QString &name : jm::LoadPool(doc, p).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (!jm::IsNameText(name))
                broken("a pool holds a piece that is not a name");
    }
    for (int sex : {1, 2})
        if (!jm::CharacterPool(doc, sex).isEmpty() && !jm::IsNameText(jm::CharacterPool(doc, sex)))
            broken("a character pool holds something else");
    const QString raw = jm::AssembleClassic(QStringLiteral("张"), 2, 2, doc, doc, random, 50);
    const jm::FormattedResult r = jm::FormatResult(raw, 550);
    if (QSet<QString>(r.names.begin(), r.names.end()).size() != r.names.size())
        broken("a name is shown twice");
    static const QString file = QStringLiteral("/dev/shm/jm-fuzz-pools-%1.dat").arg(getpid());
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(bytes);
    }
    for (const QString &name : jm::ReadClassicCache(file, QStringLiteral("张"), 2))
        if (!name.startsWith(QStringLiteral("张")) || !jm::IsNameText(name))
            broken("a kept run gave a name of another surname or with broken characters");
}

#endif

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
#if defined(FUZZ_SETTINGS)
    fuzzSettings(data, size);
#elif defined(FUZZ_HTTP)
    fuzzHttp(data, size);
#elif defined(FUZZ_QUERY)
    fuzzQuery(data, size);
#elif defined(FUZZ_POOLS)
    fuzzPools(data, size);
#endif
    return 0;
}
