/*
 * Carries out the links announced through the notification centre. IncomingLink::parse gives each
 * its kind, which decides between a launch, a selection, an import and a line in the log. Sets are
 * looked up in the view model, while launching and all work on the window go through the callbacks
 * given at construction.
 */
#include "IncomingLinks.h"

#include "TerminalText.h"
#include "platform/LogChannel.h"
#include "platform/NotificationCenter.h"
#include "state/TrovendaleViewModel.h"

namespace {
QString shown(const QUrl& link) {
    return TerminalText::escaped(QString::fromUtf8(link.toEncoded()));
}
} // namespace

IncomingLinks::IncomingLinks(NotificationCenter& notifications, TrovendaleViewModel& viewModel,
                             Actions actions, QObject* parent)
    : QObject(parent), m_viewModel(viewModel), m_actions(std::move(actions)) {
    notifications.addObserver(
        Notifications::handleIncomingURLs, this, [this](const QVariantMap& userInfo) {
            // A missing entry, or one of another type, gives an empty list, and then nothing
            // happens.
            const auto links = userInfo.value(QStringLiteral("urls")).value<QList<QUrl>>();
            QStringList setFiles; // one question for all of them
            for (const QUrl& link : links) {
                // Set files are picked out here, so the branch for them in handle() serves only
                // callers that pass a link directly.
                if (IncomingLink::parse(link).kind == IncomingLink::Kind::setFile)
                    setFiles.append(link.toLocalFile());
                else
                    handle(link);
            }
            if (!setFiles.isEmpty())
                importSetFiles(setFiles);
        });
}

void IncomingLinks::handle(const QUrl& link) {
    const IncomingLink asked = IncomingLink::parse(link);
    switch (asked.kind) {
    case IncomingLink::Kind::launchSet:
        if (const std::optional<AppSet> set = m_viewModel.appSetNamed(asked.setName))
            m_actions.launch(*set);
        else
            m_actions.showWindow(); // for the alert
        return;
    case IncomingLink::Kind::showSet:
        // With no such set the selection stays as it was, but the window still comes forward.
        if (const std::optional<AppSet> set = m_viewModel.appSetNamed(asked.setName))
            m_viewModel.setSelectedSet(set);
        m_actions.showWindow();
        return;
    case IncomingLink::Kind::setFile:
        importSetFiles({link.toLocalFile()});
        return;
    case IncomingLink::Kind::refused:
        qCWarning(trovendaleLog).noquote()
            << "Refused the link" << shown(link) << "-" << asked.problem;
        return;
    }
}

void IncomingLinks::importSetFiles(const QStringList& paths) {
    m_actions.showWindow(); // the question needs the window
    // This callback may be left empty, and then only the window is shown; launch and showWindow
    // are called without a test and have to be given.
    if (m_actions.importSetFiles)
        m_actions.importSetFiles(paths);
}
