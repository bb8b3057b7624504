#pragma once

#include <QList>
#include <QString>
#include <optional>

// What the progress shows while set launches run, which may overlap: the
// application that the running launches began most recently. It stays while
// any launch runs and is none once the last one ends.
class LaunchProgress {
public:
    // A launch starts; the key it reports under.
    int begin();
    // The launch begins its next application.
    void show(int launch, const QString& name);
    void end(int launch);
    // Every launch was given up.
    void clear();

    bool isRunning() const { return !m_running.isEmpty(); }
    const std::optional<QString>& current() const { return m_current; }

private:
    struct Running {
        int launch;
        std::optional<QString> name;
    };
    QList<Running> m_running; // by the time each last showed a name, latest last
    std::optional<QString> m_current;
    int m_nextKey = 0;
};
