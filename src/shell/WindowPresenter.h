#pragma once

#include "platform/InstanceRequest.h"

#include <memory>

class QWidget;
class XcbConnection;

// Brings the window forward at the request of a later start or a link,
// with the token or startup ID that start was given: the desktop lets a
// window take the focus only with one.
class WindowPresenter {
public:
    explicit WindowPresenter(QWidget& window);
    ~WindowPresenter();

    void present(const Activation& activation);

private:
    void activateOnX11(const Activation& activation);

    QWidget& m_window;
    std::unique_ptr<XcbConnection> m_x11;
};
