#pragma once

#include "workspace/SetCapture.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QLabel;

// What the new-set sheet took from the open windows: which workspaces it
// looked at, where the ticked applications' windows are (the placements
// the set keeps), the windows it skipped, or that this desktop shows no
// windows and the running applications were taken instead.
class CaptureNote : public QWidget {
    Q_OBJECT

public:
    explicit CaptureNote(QWidget* parent = nullptr);

    // While the windows are read.
    void showReading();
    // `names`: the installed applications' names by ID.
    void showCapture(const SetCapture& capture, const QHash<QString, QString>& names);
    // The placements shown are those of the applications still ticked.
    void setChosen(const QStringList& bundleIds);

    QCheckBox* allWorkspaces() const { return m_allWorkspaces; }
    QLabel* summary() const { return m_summary; }
    QLabel* places() const { return m_places; }
    QLabel* skipped() const { return m_skipped; }

Q_SIGNALS:
    void allWorkspacesToggled(bool all);

private:
    void showPlaces();

    QLabel* m_summary;
    QCheckBox* m_allWorkspaces;
    QLabel* m_places;
    QLabel* m_skipped;
    SetCapture m_capture;
    QHash<QString, QString> m_names;
    QStringList m_chosen;
};
