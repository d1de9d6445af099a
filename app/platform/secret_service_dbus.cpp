/*
 * Asks the session bus which keyring the Secret Service has as its default and sorts the answer
 * into three states; the configuration check reads only the environment and the file system,
 * without connecting.
 */
#include "secret_service.h"

#include <QDBusConnection>
#include <QFileInfo>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingReply>

#include <QCoro/QCoroDBus>

// The freedesktop Secret Service on the session bus, and its default keyring.
QCoro::Task<SecretService> secretService() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return SecretService::Unreachable;
    QDBusMessage readAlias = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
    readAlias << QStringLiteral("default");
    QDBusPendingCall call = bus.asyncCall(readAlias);
    const QDBusPendingReply<QDBusObjectPath> reply = co_await call;
    if (reply.isError())
        co_return SecretService::Unreachable;
    // An answered call can still mean no default keyring: ReadAlias returns the path "/" when no
    // collection has the alias.
    co_return reply.value().path() == QLatin1String("/") ? SecretService::WithoutDefaultKeyring
                                                         : SecretService::Ready;
}

bool credentialStoreConfigured() {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // A non-empty address decides alone; the socket is looked for only when the variable is unset
    // or empty.
    if (!address.isEmpty())
        return address != "disabled:";
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}
