#pragma once

#include "platform/CancellationSource.h"
#include "platform/linux/placing/kwin/KWinScript.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

class Clock;
class QTemporaryFile;

// Runs the program's scripts in KWin through its scripting interface on the
// session bus: each written to a private runtime file, loaded
// (org.kde.kwin.Scripting.loadScript), run, and unloaded once it reported
// back. Reports are taken only from the process that owns org.kde.KWin.
class KWinScripting final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.trovendale.Vantorelle.KWinScripts")

public:
    static constexpr std::chrono::seconds answerLimit{5};
    static constexpr char objectPath[] = "/com/trovendale/Vantorelle/KWinScripts";

    KWinScripting(QDBusConnection bus, Clock& clock);
    ~KWinScripting() override;

    // The payload of the script's report; none when KWin cannot be reached,
    // the script fails or does not report within answerLimit.
    QCoro::Task<std::optional<QString>> run(KWinScript::Kind kind, QJsonObject values = {},
                                            CancellationToken cancel = {});
    // Keeps a script loaded that reports each window opening (appeared()),
    // until stopWatching(). False when KWin did not take it.
    QCoro::Task<bool> startWatching(CancellationToken cancel = {});
    QCoro::Task<> stopWatching();

public Q_SLOTS:
    Q_SCRIPTABLE void report(const QString& token, const QString& kind, const QString& payload);

Q_SIGNALS:
    void appeared(qint64 pid);

private:
    struct Loaded;
    struct Waiter {
        std::optional<QString> payload;
        CancellationSource done;
    };

    struct Started {
        std::unique_ptr<Loaded> script;
        std::optional<QString> report;
    };
    // Loads and runs the script, and waits for its first report.
    QCoro::Task<Started> start(KWinScript::Kind kind, QJsonObject values, CancellationToken cancel);
    QCoro::Task<std::unique_ptr<Loaded>> load(KWinScript::Kind kind, QJsonObject values,
                                              QString token, CancellationToken cancel);
    QCoro::Task<> unload(std::unique_ptr<Loaded> script);
    QCoro::Task<std::optional<QString>> ownerOfKWin();

    QDBusConnection m_bus;
    Clock& m_clock;
    bool m_registered = false;
    quint64 m_scripts = 0;
    QHash<QString, Waiter*> m_waiting; // by token
    QString m_kwin;                    // the unique name the scripts' reports come from
    std::unique_ptr<Loaded> m_watcher;
    bool m_startingWatch = false;
};
