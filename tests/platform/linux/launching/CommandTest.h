#pragma once

#include "LaunchFixtureTree.h"
#include "ProgramRun.h"

#include <QObject>
#include <QProcessEnvironment>

// A test of the real program's command line over a fixture tree, run with
// runOverFixtureTree(); what a test function started ends after it.
class CommandTest : public QObject {
    Q_OBJECT

public:
    explicit CommandTest(const QString& root) : m_tree(root) {}

protected:
    LaunchFixtureTree m_tree;

    // The program's environment: its cache in the tree and no session bus
    // (notifications are tried and quietly not shown).
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_tree.root() + QStringLiteral("/cache"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + m_tree.root() + QStringLiteral("/no-bus"));
        return env;
    }

    // One run of the program to its end.
    ProgramResult vantorelle(const QStringList& args,
                             const QProcessEnvironment& env = QProcessEnvironment()) {
        return runProgram(QStringLiteral(VANTORELLE_BINARY), args,
                          env.isEmpty() ? environment() : env);
    }

private Q_SLOTS:
    void cleanup() { m_tree.endAll(); }
};
