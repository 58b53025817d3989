#pragma once

#include "core/Result.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace brisvane::testing {

// Walks the test provider's sign-in as a person in a browser would: follows redirects itself,
// keeps cookies between pages and between sign-ins, fills in the sign-in form and accepts the
// consent form, and stops at the redirect to the app's own scheme, which it returns. Errors
// name the step and status only: the addresses it visits carry codes and must not be logged.
class ScriptedBrowser
{
public:
    explicit ScriptedBrowser(QString callbackScheme = QStringLiteral("org.brisvane.calendar.macos"));

    QCoro::Task<Result<QUrl, QString>> signIn(QUrl authorization, QString login = QStringLiteral("reader"));

    // The titles of the forms submitted during the last sign-in, in order.
    QStringList formsSubmitted() const { return m_forms; }
    void clearCookies();

private:
    QString m_callbackScheme;
    QNetworkAccessManager m_network;
    QStringList m_forms;
};

} // namespace brisvane::testing
