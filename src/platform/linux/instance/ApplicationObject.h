#pragma once

#include "platform/InstanceRequest.h"

#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The program's org.freedesktop.Application object, as desktops and later
// starts of the program call it: Activate brings the window forward, Open
// hands it links. Exported at objectPath on the program's bus name.
class ApplicationObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    static inline const QString serviceName = QStringLiteral("com.trovendale.Vantorelle");
    static inline const QString objectPath = QStringLiteral("/com/trovendale/Vantorelle");
    static inline const QString interfaceName = QStringLiteral("org.freedesktop.Application");

    using QObject::QObject;

    // The call's platform-data, as GApplication and desktop shells fill it.
    static QVariantMap platformData(const Activation& activation);
    static Activation activationOf(const QVariantMap& platformData);
    // Links as they travel: the encoded text of each, unchanged.
    static QStringList linkTexts(const QList<QUrl>& links);
    static QList<QUrl> linksOf(const QStringList& texts);

public Q_SLOTS:
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);
    Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platformData);
    // The program has no actions: every name is answered with an error.
    Q_SCRIPTABLE void ActivateAction(const QString& actionName, const QVariantList& parameter,
                                     const QVariantMap& platformData);

Q_SIGNALS:
    void activateRequested(const Activation& activation);
    void openRequested(const QList<QUrl>& links, const Activation& activation);
};
