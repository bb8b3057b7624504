/*
 * Stands in for the system's login item, so tests can choose its status, make a change fail and
 * count the calls. Both changes go through one method, which counts first and then fails or stores
 * the new status.
 */
#pragma once

#include "platform/LoginItem.h"

#include <utility>

// A registration held in memory: registering enables it, unregistering
// clears it, unless a failure is set for the next change.
class FakeLoginItem final : public LoginItem {
public:
    Status status() override { return m_status; }
    bool registerItem(QString& error) override { return change(Status::Enabled, error); }
    bool unregisterItem(QString& error) override { return change(Status::NotRegistered, error); }

    void setStatus(Status status) { m_status = status; }
    void setStatusValue(int value) { m_status = Status(value); }
    void failNextChange(const QString& error) { m_failure = error; }
    int registrations() const { return m_registrations; }
    int unregistrations() const { return m_unregistrations; }

private:
    bool change(Status to, QString& error) {
        // Failed attempts count too.
        ++(to == Status::Enabled ? m_registrations : m_unregistrations);
        if (!m_failure.isEmpty()) {
            // Taking the text also clears it, so only one change fails; an empty text means no
            // failure.
            error = std::exchange(m_failure, QString());
            return false;
        }
        m_status = to;
        return true;
    }

    Status m_status = Status::NotRegistered;
    QString m_failure;
    int m_registrations = 0;
    int m_unregistrations = 0;
};
