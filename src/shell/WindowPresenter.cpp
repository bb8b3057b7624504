#include "WindowPresenter.h"

#include "TerminalText.h"
#include "platform/LogChannel.h"
#include "platform/linux/DisplaySession.h"
#include "platform/linux/StartupMessage.h"
#include "platform/linux/X11Activator.h"
#include "platform/linux/X11StartupNotifier.h"
#include "platform/linux/XcbConnection.h"

#include <QGuiApplication>
#include <QWidget>

WindowPresenter::WindowPresenter(QWidget& window) : m_window(window) {}

WindowPresenter::~WindowPresenter() = default;

void WindowPresenter::present(const Activation& activation) {
    qCInfo(trovendaleLog).noquote() << "Bringing the window forward; activation token:"
                                    << TerminalText::escaped(activation.activationToken)
                                    << "startup ID:" << TerminalText::escaped(activation.startupId);
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
    m_window.show();
    m_window.raise();
    const QString platform = QGuiApplication::platformName();
    const bool handsToken =
        platform == QLatin1String("wayland") && !activation.activationToken.isEmpty();
    // Qt's xdg-shell integration activates with the token it finds here.
    if (handsToken)
        qputenv("XDG_ACTIVATION_TOKEN", activation.activationToken.toUtf8());
    m_window.activateWindow();
    // A token serves once; the applications launched later must not inherit it.
    if (handsToken)
        qunsetenv("XDG_ACTIVATION_TOKEN");
    if (platform == QLatin1String("xcb"))
        activateOnX11(activation);
}

void WindowPresenter::activateOnX11(const Activation& activation) {
    if (!m_x11 && DisplaySession::isX11())
        m_x11 = XcbConnection::open();
    if (!m_x11)
        return;
    // As pagers ask it: the window manager lets that through where Qt's own
    // request, without a user action in this process, may be held back.
    X11Activator(*m_x11).activate({X11Window{quint32(m_window.winId()), 0, {}, {}, {}, true}});
    // The start that asked is over: its busy cursor ends.
    if (!activation.startupId.isEmpty())
        X11StartupNotifier(*m_x11).send(StartupMessage::remove(activation.startupId));
}
