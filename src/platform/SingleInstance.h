#pragma once

#include "InstanceRequest.h"

#include <QObject>

// The program's one running instance. The first start of the window claims
// it; a later start hands its request over to that one and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        claimed,    // this process is the running instance now
        handedOver, // another one runs and took the request
        failed,     // another one runs but did not take it (see problem())
    };

    using QObject::QObject;
    ~SingleInstance() override;

    virtual Claim claim(const InstanceRequest& request) = 0;
    // Hands the request to the running instance, if there is one, without
    // ever becoming it: for a start that cannot show a window itself. False
    // with problem() empty when none runs.
    virtual bool handOver(const InstanceRequest& request) = 0;
    // Why the last claim failed.
    virtual QString problem() const = 0;

Q_SIGNALS:
    // A later start, to bring the window forward.
    void activateRequested(const Activation& activation);
    // A later start, or the desktop, with links to open.
    void openRequested(const QList<QUrl>& links, const Activation& activation);
};
