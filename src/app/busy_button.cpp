#include "app/busy_button.h"

#include "app/shared_widgets.h"
#include "core/gbk.h"
#include "core/resources.h"
#include "fortune/http_client.h"

#include <QPointer>
#include <QPushButton>

namespace jm {

namespace {

void runBehindButton(QPushButton *button, HttpCall *call, ReplyHandler onReply)
{
    const QString caption = button->text();
    button->setText(kBusyCaption);
    button->setEnabled(false);
    QPointer<QPushButton> guard(button);
    QObject::connect(call, &HttpCall::finished, button,
                     [guard, caption, onReply = std::move(onReply)](const QByteArray &reply) {
                         if (!guard)
                             return;
                         if (reply.isEmpty())
                             showMessage(guard->window(), QMessageBox::Information, QString(), kConnectionFailed);
                         else if (onReply)
                             onReply(reply);
                         if (guard) {
                             guard->setText(caption);
                             guard->setEnabled(true);
                         }
                     });
}

} // namespace

void postBehindButton(QPushButton *button, const QString &url, const QString &body,
                      ReplyHandler onReply)
{
    // Every form post names its own address as the referer.
    runBehindButton(button, startHttpPost(url, url, body, 4), std::move(onReply));
}

void getBehindButton(QPushButton *button, const QString &url, ReplyHandler onReply)
{
    runBehindButton(button, startHttpGet(url), std::move(onReply));
}

QUrl writeReplyPage(const QString &path, const QString &html)
{
    if (!writeFileAtomically(path, toGbk(html)))
        return {};
    return QUrl::fromLocalFile(path);
}

} // namespace jm
