#pragma once

#include "model/AppInfo.h"
#include "model/AppLaunchConfig.h"
#include "workspace/LaunchConfigRules.h"
#include "workspace/LaunchType.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The sheet that decides what one application of a set opens at launch: a
// list of files or a list of links, of the kinds the application supports,
// with a trial run. "Save" hands the configuration over through saved();
// the presenter stores it and closes the sheet.
class AppLaunchConfigView : public QDialog {
    Q_OBJECT

public:
    AppLaunchConfigView(AppInfo app, std::optional<AppLaunchConfig> existing,
                        LaunchConfigRules& rules, QWidget* parent = nullptr);

    LaunchType selectedType() const { return m_type; }
    void setSelectedType(LaunchType type);
    const QStringList& filePaths() const { return m_paths; }
    const QStringList& urlStrings() const { return m_links; }
    QString errorMessage() const;
    QString hint() const;
    // The reasons shown under the rows at fault, in row order.
    QStringList itemProblems() const;
    bool isSupported() const {
        return m_capabilities.supportsFiles || m_capabilities.supportsLinks;
    }
    bool showsTypePicker() const;
    bool isTesting() const { return m_testing; }

    QLineEdit* linkField() const { return m_linkField; }
    QToolButton* addLinkButton() const { return m_addLink; }
    QPushButton* addFileButton() const { return m_addFile; }
    QPushButton* testButton() const { return m_test; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    // What the file chooser gave, as the rules accept it.
    void addPickedFile(const PickedFile& picked);
    void addCurrentLink();
    void saveConfiguration();

Q_SIGNALS:
    void saved(const AppLaunchConfig& config);
    void testFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void refresh();
    void rebuildRows();
    void chooseItem(bool folder);
    void startTest();
    QCoro::Task<> runTest();
    QWidget* itemRow(const QString& title, const QString& detail, const QString& item,
                     QStringList& list, LaunchType type);

    AppInfo m_app;
    LaunchConfigRules& m_rules;
    LaunchCapabilities m_capabilities;
    LaunchType m_type = LaunchType::file;
    QStringList m_paths;
    QStringList m_links;
    QString m_error;
    bool m_testing = false;
    bool m_testAgain = false;

    QPushButton* m_filesTab = nullptr;
    QPushButton* m_linksTab = nullptr;
    QWidget* m_filesSection = nullptr;
    QVBoxLayout* m_fileRows = nullptr;
    QWidget* m_linksSection = nullptr;
    QVBoxLayout* m_linkRows = nullptr;
    QLineEdit* m_linkField = nullptr;
    QToolButton* m_addLink = nullptr;
    QPushButton* m_addFile = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_errorLine = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
};
