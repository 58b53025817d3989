#pragma once

#include <QString>

class QNetworkReply;

namespace brisvane {

// Qt can finish a reply without an error when its connection closed after the headers and
// before the whole body. An answer that announced its length and brought less did not
// arrive whole, whatever the reply says.
bool endedShortOfItsLength(const QNetworkReply &reply, qint64 received);
// The transport fault such an answer is.
QString endedShortMessage();

} // namespace brisvane
