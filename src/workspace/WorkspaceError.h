#pragma once

#include "model/UserText.h"

#include <QString>
#include <QUrl>
#include <exception>

// The errors of the workspace helper, thrown to its callers. Each has a fixed
// description into which its payload goes: English for the command line, what()
// and the logs, translated for the window.
class WorkspaceError : public std::exception {
public:
    enum class Kind { fileAccessDenied, appNotFound, openFailed, appLaunchTimeout };

    static WorkspaceError fileAccessDenied(QUrl url) { return {Kind::fileAccessDenied, {}, url}; }
    static WorkspaceError appNotFound(QString path) { return {Kind::appNotFound, path}; }
    // `cause` is the underlying error's description.
    static WorkspaceError openFailed(QString cause) { return {Kind::openFailed, cause}; }
    static WorkspaceError appLaunchTimeout(QString bundleId) {
        return {Kind::appLaunchTimeout, bundleId};
    }

    Kind kind() const { return m_kind; }
    const QString& text() const { return m_text; }
    const QUrl& url() const { return m_url; }
    UserText description() const;
    QString errorDescription() const { return description().english(); }
    QString localizedDescription() const { return description().localized(); }
    const char* what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const WorkspaceError& a, const WorkspaceError& b) {
        return a.m_kind == b.m_kind && a.m_text == b.m_text && a.m_url == b.m_url;
    }

private:
    WorkspaceError(Kind kind, QString text, QUrl url = {})
        : m_kind(kind), m_text(std::move(text)), m_url(std::move(url)),
          m_what(errorDescription().toUtf8()) {}

    Kind m_kind;
    QString m_text;
    QUrl m_url;
    QByteArray m_what;
};
