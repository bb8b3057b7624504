#include "DecodingError.h"

namespace {
QString where(const QString& path) {
    return path.isEmpty() ? QStringLiteral("the top level") : path;
}
} // namespace

DecodingError::DecodingError(Kind kind, QString codingPath, QString detail)
    : m_kind(kind), m_codingPath(std::move(codingPath)), m_detail(std::move(detail)),
      m_what(description().toUtf8()) {}

QString DecodingError::description() const {
    switch (m_kind) {
    case Kind::keyNotFound:
        return QStringLiteral("key \"%1\" not found at %2").arg(m_detail, where(m_codingPath));
    case Kind::typeMismatch:
        return QStringLiteral("type mismatch at %1: %2").arg(where(m_codingPath), m_detail);
    case Kind::dataCorrupted:
        return QStringLiteral("data corrupted at %1: %2").arg(where(m_codingPath), m_detail);
    }
    return m_detail;
}
