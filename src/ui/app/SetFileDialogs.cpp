/*
 * Carries sets between the view model and files, through dialogs that are opened without blocking.
 * An import passes from the file chooser to offerImport(), through a read on a worker thread, to a
 * question in ask(), and reaches the view model only when Import is clicked. An export writes as
 * soon as a file name is chosen. Failures go to the view model's setError(). Both dialogs delete
 * themselves on close, and their guarded pointers then become null.
 */
#include "SetFileDialogs.h"

#include "model/AppSetTransfer.h"
#include "platform/NextTurn.h"
#include "state/NameRules.h"
#include "state/SetFiles.h"
#include "state/TrovendaleViewModel.h"
#include "ui/controls/DeleteConfirmationDialog.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>

namespace {
QString fileFilter() {
    return SetFileDialogs::tr("Vantorelle sets (*.%1)").arg(SetFiles::suffix);
}

// A file name for the set: its name without the characters a path cannot hold.
QString fileNameFor(const AppSet& set) {
    QString name = NameRules::trimmed(set.name);
    name.replace(u'/', u'-').remove(QChar(0));
    // An empty name becomes "Set", and ".work" becomes "Set.work", since a leading dot would make
    // the file hidden on Unix.
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(QStringLiteral("Set"));
    return name + u'.' + SetFiles::suffix;
}
} // namespace

SetFileDialogs::SetFileDialogs(TrovendaleViewModel& viewModel, UndoManager& undoManager,
                               QWidget& window)
    : QObject(&window), m_viewModel(viewModel), m_undoManager(undoManager), m_window(window) {}

QFileDialog* SetFileDialogs::makeFileDialog(const QString& title) {
    // Import and export share this one pointer, so opening either chooser closes the one still
    // open.
    if (m_fileDialog)
        m_fileDialog->close();
    m_fileDialog = new QFileDialog(&m_window, title, QDir::homePath());
    m_fileDialog->setAttribute(Qt::WA_DeleteOnClose);
    return m_fileDialog;
}

void SetFileDialogs::chooseFilesToImport() {
    QFileDialog* dialog = makeFileDialog(tr("Import Set"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters({fileFilter(), tr("All files (*)")});
    connect(dialog, &QFileDialog::filesSelected, this, &SetFileDialogs::offerImport);
    dialog->open();
}

void SetFileDialogs::chooseExportFile(const AppSet& set) {
    QFileDialog* dialog = makeFileDialog(tr("Export “%1”").arg(set.name));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(fileFilter());
    dialog->setDefaultSuffix(SetFiles::suffix);
    dialog->selectFile(fileNameFor(set));
    // The captured copy serves as the fallback: if the view model no longer finds this id, the set
    // is written as it was when the dialog opened.
    connect(dialog, &QFileDialog::fileSelected, this, [this, set](const QString& path) {
        // The set as it is now: it may have changed while the dialog was open.
        const AppSet current = m_viewModel.appSet(set.id).value_or(set);
        const QString problem = SetFiles::write(path, AppSetTransfer::encode(current));
        if (!problem.isEmpty())
            m_viewModel.setError(
                TrovendaleError::invalidOperation(tr("Could not export the set: %1").arg(problem)));
    });
    dialog->open();
}

// Applications are summed per set, so one that is in two sets counts twice: sets of 3 and 2
// applications give 5.
QString SetFileDialogs::question(const QList<AppSet>& sets) {
    int applications = 0;
    for (const AppSet& set : sets)
        applications += int(set.applications.size());
    const QString count = DeleteConfirmationDialog::applicationCount(applications);
    if (sets.size() == 1)
        return tr("Import “%1” with %2?").arg(NameRules::trimmed(sets.first().name), count);
    return tr("Import %n set(s) with %1?", nullptr, int(sets.size())).arg(count);
}

void SetFileDialogs::offerImport(const QStringList& paths) {
    QPointer<SetFileDialogs> self(this);
    startOnNextTurn(this, [self, paths] { return readThenAsk(self, paths); });
}

// Static, with its arguments held by value: the object may be destroyed while the worker reads, so
// the guarded pointer is tested before ask() is called.
QCoro::Task<> SetFileDialogs::readThenAsk(QPointer<SetFileDialogs> self, QStringList paths) {
    // Reading and decoding up to the size limit would hold the window.
    const SetFiles::Read read = co_await QtConcurrent::run(&SetFiles::readAll, paths);
    if (self)
        self->ask(read);
}

void SetFileDialogs::ask(const SetFiles::Read& read) {
    // A problem ends the import even if some sets were read, which keeps it all or nothing.
    if (!read.problem.isEmpty()) {
        m_viewModel.setError(
            TrovendaleError::invalidOperation(tr("Could not import: %1").arg(read.problem)));
        return;
    }
    if (read.sets.isEmpty()) {
        m_viewModel.setError(TrovendaleError::invalidOperation(tr("The file holds no sets.")));
        return;
    }
    if (m_question)
        m_question->close(); // the newer files replace an unanswered question
    m_question = new QMessageBox(QMessageBox::Question, tr("Import Set"), question(read.sets),
                                 QMessageBox::Cancel, &m_window);
    m_question->setAttribute(Qt::WA_DeleteOnClose);
    // The set names come from the files; with the default format, markup in a name could be
    // rendered instead of shown as typed.
    m_question->setTextFormat(Qt::PlainText);
    const QStringList missing =
        SetFiles::missingApplications(read.sets, m_viewModel.services().workspace);
    if (!missing.isEmpty()) {
        // With 7 missing applications, five are named and the text ends in "and 2 more"; with
        // exactly 5, all are named and nothing is appended.
        constexpr qsizetype shown = 5;
        QString names = missing.mid(0, shown).join(QStringLiteral(", "));
        if (missing.size() > shown)
            names = tr("%1 and %n more", nullptr, int(missing.size() - shown)).arg(names);
        m_question->setInformativeText(tr("Not installed here: %1").arg(names));
    }
    QPushButton* import = m_question->addButton(tr("Import"), QMessageBox::AcceptRole);
    m_question->setDefaultButton(import);
    // The sets are copied into the handler because the read result is gone by the time the user
    // answers. Cancel needs no handler: nothing has been added yet.
    connect(import, &QPushButton::clicked, this, [this, sets = read.sets] { importNow(sets); });
    m_question->open();
}

void SetFileDialogs::importNow(const QList<AppSet>& sets) {
    // An empty result leaves the selection and the first-launch state as they were. Otherwise the
    // selection comes from the returned list, not from the sets read.
    const QList<AppSet> imported = m_viewModel.importAppSets(sets, &m_undoManager);
    if (imported.isEmpty())
        return;
    m_viewModel.setIsFirstLaunch(false);
    m_viewModel.setSelectedSet(imported.first());
}
