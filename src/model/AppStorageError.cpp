#include "AppStorageError.h"

namespace {
UserText userText(const char* source, std::initializer_list<UserText> arguments = {}) {
    return UserText::translated("AppStorageError", source, arguments);
}
} // namespace

AppStorageError::AppStorageError(Kind kind, UserText detail)
    : m_kind(kind), m_detail(std::move(detail)), m_what(errorDescription().toUtf8()) {}

UserText AppStorageError::description() const {
    switch (m_kind) {
    case Kind::encodingFailed:
        return userText(QT_TRANSLATE_NOOP("AppStorageError", "Failed to encode app sets: %1"),
                        {m_detail});
    case Kind::decodingFailed:
        return userText(QT_TRANSLATE_NOOP("AppStorageError", "Failed to decode app sets: %1"),
                        {m_detail});
    case Kind::persistenceFailed:
        return userText(QT_TRANSLATE_NOOP("AppStorageError", "Failed to persist data: %1"),
                        {m_detail});
    case Kind::dataNotFound:
        return userText(QT_TRANSLATE_NOOP("AppStorageError", "No saved app sets found."));
    }
    return m_detail;
}
