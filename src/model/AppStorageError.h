#pragma once

#include "UserText.h"

#include <QString>
#include <exception>

// Errors of the set store; the payload is the underlying error's description.
// English for the command line, what() and the logs, translated for the window.
class AppStorageError : public std::exception {
public:
    enum class Kind { encodingFailed, decodingFailed, persistenceFailed, dataNotFound };

    AppStorageError(Kind kind, UserText detail = {});

    Kind kind() const { return m_kind; }
    const QString& detail() const { return m_detail.english(); }
    UserText description() const;
    QString errorDescription() const { return description().english(); }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    UserText m_detail;
    QByteArray m_what;
};
