/*
 * Keeps a published flag in step with the login item's registration. A switch acts on the status
 * read at that moment, and the flag changes only when nothing had to be done or the item reported
 * success.
 */
#include "LaunchAtLoginManager.h"

#include "platform/LineSink.h"
#include "platform/LoginItem.h"

LaunchAtLoginManager::LaunchAtLoginManager(LoginItem& item, LineSink& lines, QObject* parent)
    : QObject(parent), m_item(item), m_lines(lines) {
    m_enabled = m_item.status() == LoginItem::Status::Enabled;
}

void LaunchAtLoginManager::setLaunchAtLogin(bool enabled) {
    using Status = LoginItem::Status;
    const Status status = m_item.status();
    QString error;
    switch (status) {
    case Status::NotRegistered:
    case Status::RequiresApproval:
    case Status::NotFound:
        // Switching off what is not enabled skips the registration call, yet still clears a flag
        // left true. A successful registration sets the flag without reading the status again;
        // refresh() does that.
        if (!enabled || m_item.registerItem(error)) {
            setEnabled(enabled);
            return;
        }
        break;
    case Status::Enabled:
        if (enabled || m_item.unregisterItem(error)) {
            setEnabled(enabled);
            return;
        }
        break;
    default:
        m_lines.writeLine(QStringLiteral("Unknown launch at login status: %1").arg(int(status)));
        return;
    }
    m_lines.writeLine(QStringLiteral("Failed to toggle launch at login: ") + error);
}

void LaunchAtLoginManager::refresh() {
    setEnabled(m_item.status() == LoginItem::Status::Enabled);
}

void LaunchAtLoginManager::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    // Stored before the signal, so that a slot calling isEnabled() reads the new value.
    m_enabled = enabled;
    Q_EMIT isEnabledChanged(enabled);
}
