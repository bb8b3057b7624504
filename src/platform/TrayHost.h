#pragma once

#include <QObject>

// Whether the desktop has a tray to show status items in. The toolkit's own
// tray decides once, at its first use, which kind of tray it talks to: it is
// used only after a host is there.
class TrayHost : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    virtual bool isPresent() const = 0;

Q_SIGNALS:
    // A host is there, after none was.
    void appeared();
};
