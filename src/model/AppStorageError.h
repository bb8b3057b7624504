#pragma once

#include <QString>
#include <exception>

// Errors of the set store; the payload is the underlying error's description.
class AppStorageError : public std::exception {
public:
    enum class Kind { encodingFailed, decodingFailed, persistenceFailed, dataNotFound };

    AppStorageError(Kind kind, QString detail = {});

    Kind kind() const { return m_kind; }
    const QString& detail() const { return m_detail; }
    QString errorDescription() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_detail;
    QByteArray m_what;
};
