#pragma once

#include "LaunchType.h"
#include "model/AppInfo.h"
#include "model/UserText.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <variant>

class DefaultApplications;
class FolderAccess;
class LineSink;
class WorkspaceHelper;

// What an application can open.
struct LaunchCapabilities {
    bool supportsFiles = false;
    bool supportsLinks = false;
};

// What the file picker gave: a file, or the description of its error.
struct PickedFile {
    std::optional<QUrl> url;
    QString error;
};

// What an application can open (files by the MIME types its entry declares,
// links by its x-scheme-handler types), which files it accepts, whether a
// configuration may be saved, and a trial run of one. Nothing is cached: the
// application's entry is located and read afresh each time.
class LaunchConfigRules {
    Q_DECLARE_TR_FUNCTIONS(LaunchConfigRules)

public:
    LaunchConfigRules(WorkspaceHelper& helper, DefaultApplications& defaults, FolderAccess& access,
                      LineSink& lines);

    LaunchCapabilities launchCapabilities(const AppInfo& app) const;
    // Whether the application's entry declares any type at all: the looser
    // test that decides only whether a configuration control is offered.
    bool acceptsLaunchConfiguration(const AppInfo& app) const;
    bool applicationAcceptsFile(const QString& path, const AppInfo& app) const;
    bool isConfigurationValid(LaunchType type, const QStringList& paths, const QStringList& links,
                              const AppInfo& app) const;
    // Why this file (type file) or link (type url) keeps the configuration
    // from being saved, for the sheet to show under its row; none if it is fine.
    std::optional<QString> itemProblem(LaunchType type, const QString& item,
                                       const AppInfo& app) const;
    // The first file or link that makes the configuration invalid, if any.
    std::optional<QString> firstInvalidItem(LaunchType type, const QStringList& paths,
                                            const QStringList& links, const AppInfo& app) const;

    // Adds a picked file to `paths` (once) and sets `errorText`, for the sheet.
    void acceptPickedFile(const PickedFile& picked, QStringList& paths, QString& errorText);

    // Opens the links, or the files, with the application; gives the error text
    // the sheet (translated) or the command line (English) shows afterwards
    // (empty: none): for links, a line for each link that nothing opened.
    QCoro::Task<UserText> testConfiguration(QString bundleId, QStringList items, bool isLinks);

private:
    struct DeclaredTypes {
        QStringList schemes;
        QStringList documentTypes;
    };
    std::optional<DeclaredTypes> declaredTypes(const QString& bundleId) const;

    WorkspaceHelper& m_helper;
    DefaultApplications& m_defaults;
    FolderAccess& m_access;
    LineSink& m_lines;
};
