#pragma once

#include "model/AppSet.h"
#include "state/SetFiles.h"

#include <QCoroTask>
#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>

class TrovendaleViewModel;
class UndoManager;

// The window's side of sets kept in files: File > Import Set..., the
// sidebar's Export..., and the files the desktop hands the program to open.
// Each dialog opens with open(); failures become the window's alert.
class SetFileDialogs : public QObject {
    Q_OBJECT

public:
    SetFileDialogs(TrovendaleViewModel& viewModel, UndoManager& undoManager, QWidget& window);

    // Asks for the files to import, then offers them.
    void chooseFilesToImport();
    // Asks where to write the set, then writes it.
    void chooseExportFile(const AppSet& set);
    // Reads the files (on a worker thread) and asks before their sets are
    // added: all of them, as one undoable step, or none.
    void offerImport(const QStringList& paths);

    // The open file dialog and import question, if any.
    QFileDialog* fileDialog() const { return m_fileDialog; }
    QMessageBox* importQuestion() const { return m_question; }

    // "Import “Work Apps” with 4 applications?"
    static QString question(const QList<AppSet>& sets);

private:
    static QCoro::Task<> readThenAsk(QPointer<SetFileDialogs> self, QStringList paths);
    void ask(const SetFiles::Read& read);
    QFileDialog* makeFileDialog(const QString& title);
    void importNow(const QList<AppSet>& sets);

    TrovendaleViewModel& m_viewModel;
    UndoManager& m_undoManager;
    QWidget& m_window;
    QPointer<QFileDialog> m_fileDialog;
    QPointer<QMessageBox> m_question;
};
