#pragma once

#include "IncomingLink.h"
#include "model/AppSet.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>

class NotificationCenter;
class TrovendaleViewModel;

// The observer of "handleIncomingURLs": does what each link the program
// received asks, in order, and refuses every other link with a line in the
// log, changing nothing. The files of sets among them are offered for import
// together, after the other links.
class IncomingLinks : public QObject {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const AppSet&)> launch; // as the window's Launch Set does
        std::function<void()> showWindow;          // shows the window and brings it forward
        // Asks in the window before importing the sets of these files.
        std::function<void(const QStringList& paths)> importSetFiles;
    };

    IncomingLinks(NotificationCenter& notifications, TrovendaleViewModel& viewModel,
                  Actions actions, QObject* parent = nullptr);

    void handle(const QUrl& link);

private:
    void importSetFiles(const QStringList& paths);

    TrovendaleViewModel& m_viewModel;
    Actions m_actions;
};
