/*
 * Converts requests between the program's own types and the form they travel in, and turns
 * incoming D-Bus calls into signals. A later start packs its activation data and links here, and
 * the running instance unpacks them with the matching half before it emits a signal. The instance
 * socket uses the same conversions, so a changed key or link text affects both transports.
 */
#include "platform/linux/instance/ApplicationObject.h"

#include <QDBusError>

namespace {
const QString activationTokenKey = QStringLiteral("activation-token");
const QString startupIdKey = QStringLiteral("desktop-startup-id");
} // namespace

QVariantMap ApplicationObject::platformData(const Activation& activation) {
    QVariantMap data;
    // An empty value is left out, not sent as empty text; activationOf() reads a missing key back
    // as an empty string, so nothing is lost.
    if (!activation.activationToken.isEmpty())
        data.insert(activationTokenKey, activation.activationToken);
    if (!activation.startupId.isEmpty())
        data.insert(startupIdKey, activation.startupId);
    return data;
}

Activation ApplicationObject::activationOf(const QVariantMap& platformData) {
    // A value of another type is no token: toString() would make one up.
    const auto text = [&platformData](const QString& key) {
        const QVariant value = platformData.value(key);
        return value.typeId() == QMetaType::QString ? value.toString() : QString();
    };
    return {text(activationTokenKey), text(startupIdKey)};
}

QStringList ApplicationObject::linkTexts(const QList<QUrl>& links) {
    QStringList texts;
    for (const QUrl& link : links)
        texts.append(QString::fromUtf8(link.toEncoded()));
    return texts;
}

QList<QUrl> ApplicationObject::linksOf(const QStringList& texts) {
    QList<QUrl> links;
    for (const QString& text : texts)
        links.append(QUrl(text));
    return links;
}

void ApplicationObject::Activate(const QVariantMap& platformData) {
    Q_EMIT activateRequested(activationOf(platformData));
}

void ApplicationObject::Open(const QStringList& uris, const QVariantMap& platformData) {
    Q_EMIT openRequested(linksOf(uris), activationOf(platformData));
}

void ApplicationObject::ActivateAction(const QString& actionName, const QVariantList& parameter,
                                       const QVariantMap& platformData) {
    // Works only while a D-Bus call is being handled, since the error goes to that call's sender;
    // it also replaces the automatic empty reply.
    Q_UNUSED(parameter)
    Q_UNUSED(platformData)
    sendErrorReply(QDBusError::NotSupported,
                   QStringLiteral("Vantorelle has no action \"%1\"").arg(actionName));
}
