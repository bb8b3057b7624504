#include "WorkspaceError.h"

QString WorkspaceError::errorDescription() const {
    switch (m_kind) {
    case Kind::fileAccessDenied:
        return QStringLiteral("Permission denied to access ") + m_url.fileName() +
               QStringLiteral(". Please grant access in your system settings.");
    case Kind::appNotFound:
        return QStringLiteral("Could not find application ") + m_text;
    case Kind::openFailed:
        return QStringLiteral("Failed to open: ") + m_text;
    case Kind::appLaunchTimeout:
        return QStringLiteral("Timed out waiting for ") + m_text + QStringLiteral(" to launch");
    }
    return {};
}
