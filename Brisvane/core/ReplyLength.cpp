#include "core/ReplyLength.h"

#include <QNetworkReply>

namespace brisvane {

bool endedShortOfItsLength(const QNetworkReply &reply, qint64 received)
{
    if (reply.operation() == QNetworkAccessManager::HeadOperation)
        return false;
    // These carry no body whatever length they name.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if ((status >= 100 && status < 200) || status == 204 || status == 304)
        return false;
    // A coded body's length counts the coded bytes, not those Qt hands over.
    const QByteArray coding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!coding.isEmpty() && coding != "identity")
        return false;
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() && received < length.toLongLong();
}

QString endedShortMessage() { return QStringLiteral("The connection closed before the whole answer arrived."); }

} // namespace brisvane
