/*
 * Turns an error's kind, payload and cause into one translatable text. Each source string is
 * marked for translation where it is used, and the payload and cause fill its %1 and %2. The
 * result is a UserText, from which the English and the localized wording are both taken.
 */
#include "TrovendaleError.h"

namespace {
// The context has to match the one in the QT_TRANSLATE_NOOP marks below, or the translations are
// not found.
UserText userText(const char* source, std::initializer_list<UserText> arguments = {}) {
    return UserText::translated("TrovendaleError", source, arguments);
}
} // namespace

UserText TrovendaleError::description() const {
    // Without a default label, a compiler that checks enum switches can point out a new kind that
    // has no text here.
    switch (m_kind) {
    case Kind::appNotFound:
        return userText(QT_TRANSLATE_NOOP("TrovendaleError", "%1 is not installed"), {m_payload});
    case Kind::launchFailed:
        // A payload "editor" with the cause "no such file" gives "Failed to launch application
        // editor: no such file".
        return userText(QT_TRANSLATE_NOOP("TrovendaleError", "Failed to launch application %1: %2"),
                        {m_payload, m_cause});
    case Kind::saveFailed:
        return userText(QT_TRANSLATE_NOOP("TrovendaleError", "Failed to save app sets: %1"),
                        {m_cause});
    case Kind::loadFailed:
        return userText(QT_TRANSLATE_NOOP("TrovendaleError", "Failed to load app sets: %1"),
                        {m_cause});
    case Kind::invalidOperation:
        // The payload is the whole message here, not a part of one.
        return m_payload;
    case Kind::duplicateName:
        return userText(
            QT_TRANSLATE_NOOP("TrovendaleError", "An app set named \"%1\" already exists"),
            {m_payload});
    case Kind::appLaunchTimeout:
        return userText(
            QT_TRANSLATE_NOOP("TrovendaleError", "Failed to launch application %1: timed out"),
            {m_payload});
    case Kind::emptyName:
        return userText(QT_TRANSLATE_NOOP("TrovendaleError", "App set name cannot be empty"));
    case Kind::noAppsSelected:
        return userText(
            QT_TRANSLATE_NOOP("TrovendaleError", "Please select at least one application"));
    case Kind::invalidAppDrop:
        return userText(QT_TRANSLATE_NOOP("TrovendaleError", "Invalid application drop"));
    case Kind::undoFailed:
        return userText(QT_TRANSLATE_NOOP("TrovendaleError", "Failed to undo operation"));
    case Kind::appSetNotFound:
        return userText(QT_TRANSLATE_NOOP("TrovendaleError", "App set not found"));
    case Kind::appsStillRunning:
        return userText(
            QT_TRANSLATE_NOOP("TrovendaleError", "Still running after being asked to quit: %1"),
            {m_payload});
    case Kind::linkFailed:
        return userText(QT_TRANSLATE_NOOP("TrovendaleError", "App set \"%1\": %2"),
                        {m_payload, m_cause});
    case Kind::restoredUnderNewName:
        // Several names arrive joined by a quote, a comma and a quote, so the outer quotes here
        // complete them: "A", "B".
        return userText(QT_TRANSLATE_NOOP("TrovendaleError",
                                          "Its name was taken meanwhile, so the set is back as "
                                          "\"%1\""),
                        {m_payload});
    }
    return {};
}
