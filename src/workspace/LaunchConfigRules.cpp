/*
 * Reads an application's desktop entry into two lists, link schemes and document types, and
 * answers questions about launch configurations from them. The capability checks only look at
 * whether the lists are empty, while the file check matches a path against the document types by
 * extension, then by MIME type, then by the default application. The validity checks are built on
 * that file check and on LinkInput, so the sheet's message and the decision to save rest on the
 * same tests. The trial run checks only that the application and its files exist, then leaves the
 * rest to the helper.
 */
#include "LaunchConfigRules.h"

#include "LinkInput.h"
#include "WorkspaceError.h"
#include "WorkspaceHelper.h"
#include "catalog/DesktopEntryFile.h"
#include "platform/DefaultApplications.h"
#include "platform/FolderAccess.h"
#include "platform/LineSink.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace {

const QString schemePrefix = QStringLiteral("x-scheme-handler/");

// The MIME type's name, then the extensions of its "*.ext" glob patterns.
QStringList acceptedEntries(const QMimeDatabase& mimes, const QString& documentType) {
    QStringList entries{documentType};
    const QMimeType type = mimes.mimeTypeForName(documentType);
    for (const auto& pattern : type.globPatterns()) {
        // "*.txt" gives "txt"; a pattern of another shape, such as "README*", is skipped. The size
        // test keeps a bare "*." from adding an empty entry, which would match every file without
        // an extension.
        if (pattern.startsWith(QLatin1String("*.")) && pattern.size() > 2)
            entries.append(pattern.mid(2));
    }
    return entries;
}

// `source` has to be marked with QT_TRANSLATE_NOOP at the call, since the translation tools cannot
// follow a variable. The context there must be the same as the one here, or the translation is not
// found at run time.
UserText userText(const char* source, std::initializer_list<UserText> arguments = {}) {
    return UserText::translated("LaunchConfigRules", source, arguments);
}

bool containsIgnoringCase(const QStringList& entries, const QString& text) {
    return entries.contains(text, Qt::CaseInsensitive);
}

// "Cannot read notes.txt: Permission denied", for the first file of `paths`
// that cannot be read.
UserText unreadableFileText(const QStringList& paths, const FolderAccess& access) {
    for (const QString& path : paths) {
        if (const QString why = access.whyUnreadable(path); !why.isEmpty())
            return userText(QT_TRANSLATE_NOOP("LaunchConfigRules", "Cannot read %1: %2"),
                            {QFileInfo(path).fileName(), why});
    }
    // Reached when each file turns out to be readable by now, or the list is empty, though the
    // open was refused.
    return userText(QT_TRANSLATE_NOOP("LaunchConfigRules", "Cannot read the files"));
}

} // namespace

LaunchConfigRules::LaunchConfigRules(WorkspaceHelper& helper, DefaultApplications& defaults,
                                     FolderAccess& access, LineSink& lines)
    : m_helper(helper), m_defaults(defaults), m_access(access), m_lines(lines) {}

// None means that the entry could not be located, opened or parsed. An entry that declares nothing
// gives two empty lists instead, so callers must test both the optional and the lists.
std::optional<LaunchConfigRules::DeclaredTypes>
LaunchConfigRules::declaredTypes(const QString& bundleId) const {
    const auto location = m_helper.urlForApplication(bundleId);
    if (!location)
        return std::nullopt;
    QFile file(location->toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto entry = DesktopEntryFile::parse(file.readAll());
    if (!entry)
        return std::nullopt;
    DeclaredTypes types;
    // A MimeType value that cannot be read declares nothing.
    const QStringList mimeTypes =
        entry->stringList("Desktop Entry", "MimeType").value_or(QStringList());
    for (const auto& mimeType : mimeTypes) {
        if (mimeType.isEmpty())
            continue;
        if (mimeType.startsWith(schemePrefix)) {
            // "x-scheme-handler/https" is kept as "https". The bare prefix names no scheme and
            // goes into neither list, so it cannot make the application look able to open links.
            if (mimeType.size() > schemePrefix.size())
                types.schemes.append(mimeType.mid(schemePrefix.size()));
        } else {
            types.documentTypes.append(mimeType);
        }
    }
    return types;
}

LaunchCapabilities LaunchConfigRules::launchCapabilities(const AppInfo& app) const {
    const auto types = declaredTypes(app.bundleIdentifier);
    // Without a readable entry both capabilities stay false.
    if (!types)
        return {};
    return {!types->documentTypes.isEmpty(), !types->schemes.isEmpty()};
}

bool LaunchConfigRules::acceptsLaunchConfiguration(const AppInfo& app) const {
    const auto types = declaredTypes(app.bundleIdentifier);
    return types && (!types->schemes.isEmpty() || !types->documentTypes.isEmpty());
}

// The tests run from cheap to dear, and the first that matches decides. A missing file is refused
// before the entry is read. An application that declares only schemes can still pass, through the
// default application test at the end.
bool LaunchConfigRules::applicationAcceptsFile(const QString& path, const AppInfo& app) const {
    if (!m_helper.fileExists(path))
        return false;
    const auto types = declaredTypes(app.bundleIdentifier);
    if (!types)
        return false;

    const QMimeDatabase mimes;
    QStringList accepted;
    for (const auto& documentType : types->documentTypes)
        accepted.append(acceptedEntries(mimes, documentType));

    // A file without an extension cannot match here, as no accepted entry is empty.
    if (containsIgnoringCase(accepted, QFileInfo(path).suffix()))
        return true;

    // The extension settled nothing, so the type is now worked out from the file's name and, where
    // needed, its content.
    const QMimeType fileType = mimes.mimeTypeForFile(path);
    if (fileType.isValid()) {
        if (containsIgnoringCase(accepted, fileType.name()))
            return true;
        // A declared parent type covers its descendants: with text/plain declared, a file of type
        // text/x-python passes. The extensions in the same list name no MIME type and drop out at
        // isValid().
        for (const auto& entry : accepted) {
            const QMimeType declared = mimes.mimeTypeForName(entry);
            if (declared.isValid() && fileType.inherits(declared.name()))
                return true;
        }
        // The default application for a type is accepted even if its own entry does not declare
        // that type.
        if (m_defaults.defaultApplicationFor(fileType.name()) == app.bundleIdentifier)
            return true;
    }
    return false;
}

// Only the list that belongs to `type` is looked at; the other may hold anything. The item comes
// back as it was stored, untrimmed, so that the caller can find it in its list.
std::optional<QString> LaunchConfigRules::firstInvalidItem(LaunchType type,
                                                           const QStringList& paths,
                                                           const QStringList& links,
                                                           const AppInfo& app) const {
    if (type == LaunchType::url) {
        for (const auto& link : links) {
            if (link.trimmed().isEmpty() || !LinkInput::isValidLinkInput(link))
                return link;
        }
        return std::nullopt;
    }
    for (const auto& path : paths) {
        if (!applicationAcceptsFile(path, app))
            return path;
    }
    return std::nullopt;
}

// Applies the same tests as firstInvalidItem(), to one item, and must be kept in step with it:
// otherwise a configuration could be refused with no row showing why.
std::optional<QString> LaunchConfigRules::itemProblem(LaunchType type, const QString& item,
                                                      const AppInfo& app) const {
    if (type == LaunchType::url) {
        if (item.trimmed().isEmpty() || !LinkInput::isValidLinkInput(item))
            return tr("Not a valid web link");
        return std::nullopt;
    }
    // applicationAcceptsFile() also refuses a missing file; asking here first gives that case its
    // own message.
    if (!m_helper.fileExists(item))
        return tr("File not found");
    if (!applicationAcceptsFile(item, app))
        return tr("%1 cannot open this file").arg(app.name);
    return std::nullopt;
}

bool LaunchConfigRules::isConfigurationValid(LaunchType type, const QStringList& paths,
                                             const QStringList& links, const AppInfo& app) const {
    // An empty list has no invalid item and so counts as valid.
    return !firstInvalidItem(type, paths, links, app);
}

// Both failures leave `paths` as it was. The picker's own error goes to the log only, and the
// sheet gets a general text.
void LaunchConfigRules::acceptPickedFile(const PickedFile& picked, QStringList& paths,
                                         QString& errorText) {
    if (!picked.url) {
        m_lines.writeLine(QStringLiteral("Error selecting file: ") + picked.error);
        errorText = tr("Unable to access the selected file.");
        return;
    }
    const QString path = picked.url->toLocalFile();
    if (!m_access.canRead(path)) {
        errorText = tr("Unable to access the selected file. Please try again.");
        return;
    }
    if (!paths.contains(path))
        paths.append(path);
    // Also for a file already in the list: picking it again is no error, and an older message must
    // not stay.
    errorText.clear();
}

// A coroutine: the arguments are taken by value because the caller's strings may be gone by the
// time it resumes after a co_await. It starts by locating the application, as neither branch can
// go on without it.
QCoro::Task<UserText> LaunchConfigRules::testConfiguration(QString bundleId, QStringList items,
                                                           bool isLinks) {
    const auto location = m_helper.urlForApplication(bundleId);
    if (!location)
        co_return userText(QT_TRANSLATE_NOOP("LaunchConfigRules", "Could not find application"));

    // Links are opened one after another, and a failure does not stop the rest: with three links
    // of which two fail, the result has at least two lines, in the order of the list.
    if (isLinks) {
        QList<UserText> lost;
        for (const QString& link : items) {
            const std::optional<QString> target = bundleId;
            for (const LinkFailure& failure : co_await m_helper.openWithURL(link, target))
                lost.append(failure.description(bundleId));
        }
        co_return UserText::joined(lost, QStringLiteral("\n"));
    }

    // All files are checked before the first is opened, so one missing file means that none opens.
    // They then go to the application in a single call.
    QList<QUrl> urls;
    for (const auto& path : items) {
        if (!m_helper.fileExists(path))
            co_return userText(QT_TRANSLATE_NOOP("LaunchConfigRules", "File not found: %1"),
                               {QFileInfo(path).fileName()});
        urls.append(QUrl::fromLocalFile(path));
    }
    UserText errorText;
    try {
        const QUrl application = *location;
        co_await m_helper.open(urls, application);
    } catch (const WorkspaceError& error) {
        // Each kind of error becomes a text for the user; without an error the text stays empty,
        // which tells the caller that the run succeeded.
        switch (error.kind()) {
        case WorkspaceError::Kind::fileAccessDenied:
            // Outside a sandbox nothing prompts: what the user may read is the system's say.
            errorText = m_access.isSandboxed()
                            ? userText(QT_TRANSLATE_NOOP("LaunchConfigRules",
                                                         "Cannot access %1. Please grant access "
                                                         "when prompted."),
                                       {error.url().fileName()})
                            : unreadableFileText(items, m_access);
            break;
        case WorkspaceError::Kind::openFailed:
            errorText = userText(QT_TRANSLATE_NOOP("LaunchConfigRules", "Failed to open file: %1"),
                                 {error.text()});
            break;
        default:
            errorText = error.description();
            break;
        }
    } catch (const std::exception& error) {
        // Errors from outside the workspace code have no translation, so what() is shown as it is
        // and also written to the log.
        errorText = QString::fromLocal8Bit(error.what());
        m_lines.writeLine(QStringLiteral("Error testing config: ") + errorText.english());
    }
    co_return errorText;
}
