#include "FolderAccessDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QWindow>
#include <memory>
#include <qcorosignal.h>

QFileDialog* FolderAccessDialog::dialog() const {
    return m_dialog;
}

QCoro::Task<std::optional<QUrl>> FolderAccessDialog::chooseFolder(FolderAccessRequest request) {
    if (!m_access.isSandboxed())
        co_return std::nullopt;

    // The panel belongs to this request alone: no window closing under it can
    // delete it while the answer is awaited. It stays over the window the user
    // works in, which may be a sheet.
    const auto dialog = std::make_unique<QFileDialog>();
    dialog->setWindowTitle(request.message);
    dialog->setLabelText(QFileDialog::Accept, request.prompt);
    // The helper asks for one folder, never for files.
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setOption(QFileDialog::ReadOnly, !request.createDirectories);
    dialog->setDirectoryUrl(request.directory);
    QWidget* over = QApplication::activeModalWidget();
    if (!over)
        over = QApplication::activeWindow();
    if (over && over->windowHandle()) {
        dialog->winId();
        dialog->windowHandle()->setTransientParent(over->windowHandle());
    }
    m_dialog = dialog.get();
    dialog->open();
    const int result = co_await qCoro(dialog.get(), &QDialog::finished);
    const QList<QUrl> chosen = dialog->selectedUrls();
    if (result != QDialog::Accepted || chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen.first();
}
