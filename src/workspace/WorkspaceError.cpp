/*
 * Turns an error's kind and payload into a translatable sentence, which the constructor also uses
 * to fill what().
 */
#include "WorkspaceError.h"

namespace {
UserText userText(const char* source, std::initializer_list<UserText> arguments) {
    return UserText::translated("WorkspaceError", source, arguments);
}
} // namespace

// Runs while the object is still being constructed, to fill m_what, so it may read only the
// members declared before that one.
UserText WorkspaceError::description() const {
    switch (m_kind) {
    case Kind::fileAccessDenied:
        // Only the last part of the path is shown: /a/docs gives "docs".
        return userText(QT_TRANSLATE_NOOP("WorkspaceError",
                                          "Permission denied to access %1. Please grant access in "
                                          "your system settings."),
                        {m_url.fileName()});
    case Kind::appNotFound:
        return userText(QT_TRANSLATE_NOOP("WorkspaceError", "Could not find application %1"),
                        {m_text});
    case Kind::openFailed:
        return userText(QT_TRANSLATE_NOOP("WorkspaceError", "Failed to open: %1"), {m_text});
    case Kind::appLaunchTimeout:
        return userText(QT_TRANSLATE_NOOP("WorkspaceError", "Timed out waiting for %1 to launch"),
                        {m_text});
    }
    return {};
}
