#include "app/app_info.h"

#include "core/paths.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace jm {

QString mainCaption()
{
    return QString::fromUtf16(kProductTitle) + QStringLiteral(" v") + QString::fromUtf16(kVersion);
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

bool installToolkitTranslations()
{
    static bool installed = false;
    if (installed)
        return true;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // "qt_zh_CN" gathers the catalogues of the toolkit's modules (qtbase, multimedia, ...).
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(chinese, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = true;
    return true;
}

} // namespace jm
