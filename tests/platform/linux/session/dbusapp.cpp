// A D-Bus-activatable test application: owns the bus name given as its
// argument on the session bus and writes every org.freedesktop.Application
// call it gets to standard output, one line each.
#include "platform/linux/signals/DBusApplications.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

// The class info sets the interface name the slots are exported under, so a slot's name and
// argument types must match the call a client sends, or the call never reaches it.
class Application : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public Q_SLOTS:
    void Activate(const QVariantMap& platformData) {
        write(QStringLiteral("Activate ") + describe(platformData));
    }
    void Open(const QStringList& uris, const QVariantMap& platformData) {
        write(QStringLiteral("Open ") + uris.join(QLatin1Char(' ')) + QLatin1Char(' ') +
              describe(platformData));
    }
    // Only the name is printed; the parameters and platform data are accepted so that the
    // signature fits, then dropped.
    void ActivateAction(const QString& name, const QVariantList&, const QVariantMap&) {
        write(QStringLiteral("ActivateAction ") + name);
    }

private:
    // A missing key gives an empty string, so the text then ends right after the equals sign.
    static QString describe(const QVariantMap& data) {
        return QStringLiteral("desktop-startup-id=") +
               data.value(QStringLiteral("desktop-startup-id")).toString();
    }
    static void write(const QString& line) {
        // Flushed at once because output to a pipe is block-buffered and a waiting reader would
        // otherwise see nothing.
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString name = app.arguments().value(1);
    Application application;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name is taken, so whoever sees the name owned also finds
    // the object.
    if (!bus.registerObject(DBusApplications::objectPath(name), &application,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(name)) {
        std::fputs("cannot register on the bus\n", stderr);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "dbusapp.moc"
