#include "WindowPresenter.h"

#include "TerminalText.h"
#include "platform/LogChannel.h"
#include "platform/linux/startup/StartupMessage.h"
#include "platform/linux/startup/X11StartupNotifier.h"
#include "platform/linux/x11/DisplaySession.h"
#include "platform/linux/x11/X11Activator.h"
#include "platform/linux/x11/XcbConnection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <utility>

WindowPresenter::WindowPresenter(QWidget& window) : m_window(window) {
    m_window.installEventFilter(this);
}

WindowPresenter::~WindowPresenter() = default;

void WindowPresenter::present(const Activation& activation) {
    qCInfo(trovendaleLog).noquote() << "Bringing the window forward; activation token:"
                                    << TerminalText::escaped(activation.activationToken)
                                    << "startup ID:" << TerminalText::escaped(activation.startupId);
    // Only a window that is already on screen can be activated at once.
    const bool wasMapped = m_window.testAttribute(Qt::WA_Mapped);
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
    m_window.show();
    m_window.raise();
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("wayland") && !activation.activationToken.isEmpty()) {
        // A Wayland compositor ignores the activation of a surface that has
        // no frame yet, which a window shown just now has not: the token
        // waits for its first frame.
        if (wasMapped)
            activateOnWayland(activation.activationToken);
        else
            m_pendingToken = activation.activationToken;
        return;
    }
    m_window.activateWindow();
    if (platform == QLatin1String("xcb"))
        activateOnX11(activation);
}

bool WindowPresenter::eventFilter(QObject* watched, QEvent* event) {
    // The frame of this paint is committed once its event is handled.
    if (watched == &m_window && event->type() == QEvent::Paint && !m_pendingToken.isEmpty())
        QTimer::singleShot(0, this, [this] {
            if (!m_pendingToken.isEmpty() && m_window.isVisible())
                activateOnWayland(std::exchange(m_pendingToken, {}));
        });
    return QObject::eventFilter(watched, event);
}

void WindowPresenter::activateOnWayland(const QString& token) {
    // Qt's xdg-shell integration activates with the token it finds here.
    qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    m_window.activateWindow();
    // A token serves once; the applications launched later must not inherit it.
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

void WindowPresenter::activateOnX11(const Activation& activation) {
    if (!m_x11 && DisplaySession::isX11())
        m_x11 = XcbConnection::open();
    if (!m_x11)
        return;
    // As pagers ask it: the window manager lets that through where Qt's own
    // request, without a user action in this process, may be held back.
    X11Activator(*m_x11).activate({X11Window{quint32(m_window.winId()), 0, {}, {}, {}, true, {}}});
    // The start that asked is over: its busy cursor ends.
    if (!activation.startupId.isEmpty())
        X11StartupNotifier(*m_x11).send(StartupMessage::remove(activation.startupId));
}
