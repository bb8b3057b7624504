#pragma once

#include <QString>
#include <exception>

// Why a JSON document could not be turned into records, with the coding path
// of the value at fault (for example "[0].launchConfigs[1].action").
class DecodingError : public std::exception {
public:
    enum class Kind { keyNotFound, typeMismatch, dataCorrupted };

    DecodingError(Kind kind, QString codingPath, QString detail);

    Kind kind() const { return m_kind; }
    const QString& codingPath() const { return m_codingPath; }
    const QString& detail() const { return m_detail; }

    // The explanation shown to the user, e.g. key "launchConfigs" not found at [0].
    QString description() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_codingPath;
    QString m_detail;
    QByteArray m_what;
};
