#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QPushButton;

namespace jm {

inline const QString kBusyCaption = QStringLiteral("请稍等...");
inline const QString kConnectionFailed = QStringLiteral("连接服务器失败,请检测您的网络或稍后再试");

using ReplyHandler = std::function<void(const QByteArray &reply)>;

// The convention of every online action: while the request is out the button reads "请稍等..." and
// is disabled; an empty reply shows the connection-failure message; otherwise onReply processes and
// shows the reply. Either way the caption and the button come back afterwards. The wait does not
// block the window. Nothing happens after the button has been destroyed.
void postBehindButton(QPushButton *button, const QString &url, const QString &body,
                      ReplyHandler onReply);
void getBehindButton(QPushButton *button, const QString &url, ReplyHandler onReply);

// Writes a processed reply as a GBK page at path (replacing an earlier file of that name) and
// returns its address for a browser; an empty address when it could not be written.
QUrl writeReplyPage(const QString &path, const QString &html);

} // namespace jm
