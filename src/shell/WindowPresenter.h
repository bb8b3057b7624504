#pragma once

#include "platform/InstanceRequest.h"

#include <QObject>
#include <QString>
#include <memory>

class QWidget;
class XcbConnection;

// Brings the window forward at the request of a later start or a link,
// with the token or startup ID that start was given: the desktop lets a
// window take the focus only with one.
class WindowPresenter : public QObject {
    Q_OBJECT

public:
    explicit WindowPresenter(QWidget& window);
    ~WindowPresenter() override;

    void present(const Activation& activation);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activateOnWayland(const QString& token);
    void activateOnX11(const Activation& activation);

    QWidget& m_window;
    std::unique_ptr<XcbConnection> m_x11;
    // The token of a start that showed the hidden window, held until the
    // window's first frame is on screen.
    QString m_pendingToken;
};
