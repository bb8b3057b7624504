#include "platform/linux/IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestIniSettingsStore : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString settingsPath() const { return m_dir.filePath("config/vantorelle/vantorelle.conf"); }
    QString cachePath() const { return m_dir.filePath("cache/vantorelle/catalog.conf"); }

private Q_SLOTS:
    void init() {
        QFile::remove(settingsPath());
        QFile::remove(cachePath());
    }

    void valuesAreOnDiskWhenTheWriteReturns() {
        IniSettingsStore store(settingsPath(), cachePath());
        QVERIFY(store.setValue("appSets", QByteArray(R"([{"a":"\/x"}])")));
        QVERIFY(store.setValue("hasLaunched", true));
        // Another reader (another process) sees them at once.
        QSettings other(settingsPath(), QSettings::IniFormat);
        QCOMPARE(other.value("appSets").toByteArray(), QByteArray(R"([{"a":"\/x"}])"));

        IniSettingsStore reopened(settingsPath(), cachePath());
        QCOMPARE(reopened.data("appSets"), std::optional<QByteArray>(R"([{"a":"\/x"}])"));
        QCOMPARE(reopened.boolValue("hasLaunched"), true);
    }

    void textIsNotDataAndNumbersConvert() {
        {
            QSettings raw(settingsPath(), QSettings::IniFormat);
            raw.setValue("appSets", QStringLiteral("[]"));
            raw.setValue("hasLaunched", QStringLiteral("false"));
        }
        IniSettingsStore store(settingsPath(), cachePath());
        QVERIFY(!store.data("appSets"));
        QCOMPARE(store.boolValue("hasLaunched"), false);
        QVERIFY(store.setValue("apps_last_update_time", 1709647629.25));
        IniSettingsStore reopened(settingsPath(), cachePath());
        QCOMPARE(reopened.doubleValue("apps_last_update_time"), 1709647629.25);
        QCOMPARE(reopened.doubleValue("missing"), 0.0);
    }

    void catalogueKeysLiveInTheCacheFile() {
        IniSettingsStore store(settingsPath(), cachePath());
        store.setValue("cached_installed_apps", QByteArray("[]"));
        store.setValue("apps_last_update_time", 5.0);
        store.setValue("appSets", QByteArray("[]"));
        QSettings settings(settingsPath(), QSettings::IniFormat);
        QSettings cache(cachePath(), QSettings::IniFormat);
        QCOMPARE(settings.allKeys(), QStringList{"appSets"});
        QCOMPARE(cache.allKeys().size(), 2);
        QVERIFY(store.remove("apps_last_update_time"));
        QVERIFY(!store.contains("apps_last_update_time"));
    }

    void defaultsAreFallBacksNeverWritten() {
        IniSettingsStore store(settingsPath(), cachePath());
        store.registerDefaults({{"ShowInMenuBar", true}});
        QCOMPARE(store.boolValue("ShowInMenuBar"), true);
        store.setValue("ShowInMenuBar", false);
        QCOMPARE(store.boolValue("ShowInMenuBar"), false);
        store.remove("ShowInMenuBar");
        QCOMPARE(store.boolValue("ShowInMenuBar"), true);
        QSettings settings(settingsPath(), QSettings::IniFormat);
        QVERIFY(!settings.contains("ShowInMenuBar"));
    }

    void unreadableBytesAreKeptBesideTheSettings() {
        IniSettingsStore store(settingsPath(), cachePath());
        QVERIFY(store.keepCopy("appSets", "[{broken"));
        QVERIFY(store.keepCopy("appSets", "[{broken again"));
        const QDir folder = QFileInfo(settingsPath()).dir();
        const QStringList copies = folder.entryList({"appSets-unreadable-*.json"}, QDir::Files);
        QCOMPARE(copies.size(), 2);
        QFile first(folder.filePath(copies.first()));
        QVERIFY(first.open(QIODevice::ReadOnly));
        QVERIFY(first.readAll().startsWith("[{broken"));
    }

    void failedWriteIsReported() {
        // A folder that cannot be made (a file is in the way) fails even for root.
        QTemporaryDir dir;
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        IniSettingsStore store(dir.filePath("blocker/vantorelle.conf"),
                               dir.filePath("blocker/catalog.conf"));
        QVERIFY(!store.setValue("appSets", QByteArray("[]")));
        QVERIFY(store.lastWriteError().contains("vantorelle.conf"));
    }
};

QTEST_GUILESS_MAIN(TestIniSettingsStore)
#include "tst_inisettingsstore.moc"
