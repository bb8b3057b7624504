#include "AppStorageError.h"

AppStorageError::AppStorageError(Kind kind, QString detail)
    : m_kind(kind), m_detail(std::move(detail)), m_what(errorDescription().toUtf8()) {}

QString AppStorageError::errorDescription() const {
    switch (m_kind) {
    case Kind::encodingFailed:
        return QStringLiteral("Failed to encode app sets: ") + m_detail;
    case Kind::decodingFailed:
        return QStringLiteral("Failed to decode app sets: ") + m_detail;
    case Kind::persistenceFailed:
        return QStringLiteral("Failed to persist data: ") + m_detail;
    case Kind::dataNotFound:
        return QStringLiteral("No saved app sets found.");
    }
    return m_detail;
}
