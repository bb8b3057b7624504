#pragma once

#include "model/UserText.h"

#include <QString>
#include <QStringList>

// The errors the view model publishes. Each has a fixed description into which
// its payload (a name, an identifier, an underlying error's description) goes:
// English for the command line and the logs, translated for the window.
class TrovendaleError {
public:
    enum class Kind {
        appNotFound,
        launchFailed,
        saveFailed,
        loadFailed,
        invalidOperation,
        duplicateName,
        appLaunchTimeout,
        emptyName,
        noAppsSelected,
        invalidAppDrop,
        undoFailed,
        appSetNotFound,
        appsStillRunning,
        restoredUnderNewName,
        linkFailed,
    };

    static TrovendaleError appNotFound(QString bundleId) { return {Kind::appNotFound, bundleId}; }
    static TrovendaleError launchFailed(QString bundleId, UserText cause) {
        return {Kind::launchFailed, bundleId, cause};
    }
    static TrovendaleError saveFailed(UserText cause) { return {Kind::saveFailed, {}, cause}; }
    static TrovendaleError loadFailed(UserText cause) { return {Kind::loadFailed, {}, cause}; }
    static TrovendaleError invalidOperation(QString text) { return {Kind::invalidOperation, text}; }
    static TrovendaleError duplicateName(QString name) { return {Kind::duplicateName, name}; }
    static TrovendaleError appLaunchTimeout(QString bundleId) {
        return {Kind::appLaunchTimeout, bundleId};
    }
    static TrovendaleError emptyName() { return {Kind::emptyName}; }
    static TrovendaleError noAppsSelected() { return {Kind::noAppsSelected}; }
    static TrovendaleError invalidAppDrop() { return {Kind::invalidAppDrop}; }
    static TrovendaleError undoFailed() { return {Kind::undoFailed}; }
    static TrovendaleError appSetNotFound() { return {Kind::appSetNotFound}; }
    // `names`: the applications of a set that did not quit when asked.
    static TrovendaleError appsStillRunning(const QStringList& names) {
        return {Kind::appsStillRunning, names.join(QStringLiteral(", "))};
    }

    // `names`: sets that an undo or redo brought back under a copy's name,
    // their own having been taken meanwhile.
    static TrovendaleError restoredUnderNewName(const QStringList& names) {
        return {Kind::restoredUnderNewName, names.join(QStringLiteral("\", \""))};
    }

    // A link of the set's launch that no application opened (`why` names
    // the application and the link).
    static TrovendaleError linkFailed(QString setName, UserText why) {
        return {Kind::linkFailed, setName, why};
    }

    Kind kind() const { return m_kind; }
    const QString& payload() const { return m_payload; }
    // The underlying error's description, for the cases that wrap one.
    const QString& cause() const { return m_cause.english(); }
    UserText description() const;
    // In English: what the command line prints and the logs keep.
    QString errorDescription() const { return description().english(); }
    // In the user's language: what the window shows.
    QString localizedDescription() const { return description().localized(); }

    friend bool operator==(const TrovendaleError&, const TrovendaleError&) = default;

private:
    TrovendaleError(Kind kind, QString payload = {}, UserText cause = {})
        : m_kind(kind), m_payload(std::move(payload)), m_cause(std::move(cause)) {}

    Kind m_kind;
    QString m_payload;
    UserText m_cause;
};
