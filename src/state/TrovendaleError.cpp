#include "TrovendaleError.h"

QString TrovendaleError::errorDescription() const {
    switch (m_kind) {
    case Kind::appNotFound:
        return QStringLiteral("Could not find application with bundle identifier: ") + m_payload;
    case Kind::launchFailed:
        return QStringLiteral("Failed to launch application ") + m_payload + QStringLiteral(": ") +
               m_cause;
    case Kind::saveFailed:
        return QStringLiteral("Failed to save app sets: ") + m_cause;
    case Kind::loadFailed:
        return QStringLiteral("Failed to load app sets: ") + m_cause;
    case Kind::invalidOperation:
        return m_payload;
    case Kind::duplicateName:
        return QStringLiteral("An app set named \"") + m_payload +
               QStringLiteral("\" already exists");
    case Kind::appLaunchTimeout:
        return QStringLiteral("Failed to launch application ") + m_payload +
               QStringLiteral(": timed out");
    case Kind::emptyName:
        return QStringLiteral("App set name cannot be empty");
    case Kind::noAppsSelected:
        return QStringLiteral("Please select at least one application");
    case Kind::invalidAppDrop:
        return QStringLiteral("Invalid application drop");
    case Kind::undoFailed:
        return QStringLiteral("Failed to undo operation");
    case Kind::appSetNotFound:
        return QStringLiteral("App set not found");
    case Kind::appsStillRunning:
        return QStringLiteral("Still running after being asked to quit: ") + m_payload;
    case Kind::linkFailed:
        return QStringLiteral("App set \"") + m_payload + QStringLiteral("\": ") + m_cause;
    case Kind::restoredUnderNewName:
        return QStringLiteral("Its name was taken meanwhile, so the set is back as \"") +
               m_payload + u'"';
    }
    return {};
}
