#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>

namespace jm {

// A text document of the site kept for the rest of the program's run once a fetch returned
// something (a fetch that returned nothing keeps nothing, so the next use asks again). The bytes are
// read as GBK, or as UTF-8 when they are valid UTF-8. Safe from any thread.
class KeptDocument {
public:
    QString cached() const;
    // Keeps the decoded text of fetched bytes (empty bytes keep nothing); returns the text.
    QString store(const QByteArray &bytes);
    // The kept text, or a blocking fetch of url now (worker threads and the command line).
    QString fetch(const QString &url);
    void reset();

private:
    mutable QMutex mutex_;
    QString text_;
};

// The two pool documents of the classic run, fetched from the site and kept for the rest of the
// run of the program once a fetch returned something. A fetch that returned nothing is not kept, so
// the next run asks again. Safe to call from any thread.
namespace pools {

// The setting that names the name pool document's file below the site's folder.
inline const QString kNamePoolSetting = QStringLiteral("NamePoolDocument");

// The document addresses: the site folder + "/" + the name pool file (the setting, "name.htm" by
// default; a value that is not a plain file name falls back to the default) and + "/name3.htm".
QString nameDocumentUrl();
QString charDocumentUrl();

// The kept texts; empty while none was fetched.
QString cachedNameDocument();
QString cachedCharDocument();

// Keeps the decoded text of fetched bytes (empty bytes keep nothing); returns the text.
QString storeNameDocument(const QByteArray &bytes);
QString storeCharDocument(const QByteArray &bytes);

// The kept text, or a blocking fetch now (for worker threads and the command line).
QString nameDocument();
QString charDocument();

// Forgets the kept texts (tests).
void resetForTesting();

} // namespace pools
} // namespace jm
