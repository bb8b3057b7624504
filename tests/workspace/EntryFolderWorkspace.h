/*
 * Test doubles that answer questions about applications from real .desktop files in a folder and
 * from a table the test fills. Each lookup goes back to the folder, so an entry written by install
 * is found from then on without further setup. Launching or opening starts nothing and reports no
 * error.
 */
#pragma once

#include "platform/DefaultApplications.h"
#include "platform/Workspace.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTest>

// Installed applications as real desktop entries in a folder, so that their
// declared MIME types are read from the files.
class EntryFolderWorkspace final : public Workspace {
public:
    explicit EntryFolderWorkspace(QString folder) : m_folder(std::move(folder)) {}

    void install(const QString& id, const QString& mimeTypes) {
        QFile file(path(id));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=true %F\n");
        // A null string leaves the MimeType line out altogether, while an empty, non-null one
        // writes the key with no types.
        if (!mimeTypes.isNull())
            file.write("MimeType=" + mimeTypes.toUtf8() + "\n");
    }

    std::optional<QUrl> urlForApplication(const QString& bundleId) const override {
        if (!QFile::exists(path(bundleId)))
            return std::nullopt;
        return QUrl::fromLocalFile(path(bundleId));
    }
    std::optional<QString> bundleIdentifier(const QUrl& location) const override {
        // Only the last suffix is cut, so "org.example.Files.desktop" gives "org.example.Files".
        // Whether the entry exists is not checked here.
        return QFileInfo(location.toLocalFile()).completeBaseName();
    }
    bool fileExists(const QString& path) const override { return QFileInfo::exists(path); }
    bool takesLinks(const QUrl&) const override { return true; }
    QCoro::Task<std::optional<QString>> launch(QUrl, QList<QUrl>, CancellationToken) override {
        co_return {};
    }
    QCoro::Task<std::optional<QString>> openWithDefaultHandler(QUrl, CancellationToken) override {
        co_return {};
    }

private:
    QString path(const QString& id) const {
        return m_folder + u'/' + id + QStringLiteral(".desktop");
    }
    QString m_folder;
};

class TableDefaults final : public DefaultApplications {
public:
    QHash<QString, QString> defaults;
    std::optional<QString> defaultApplicationFor(const QString& mimeType) override {
        // The check keeps a type with no entry apart from one mapped to an empty id.
        if (!defaults.contains(mimeType))
            return std::nullopt;
        return defaults.value(mimeType);
    }
};
