/*
 * Explains in words what a reading of the open windows found, and which placements go with the
 * ticked applications. It starts in the reading state; showCapture() stores a result and takes its
 * applications as chosen, and setChosen() then narrows or widens the list of places without a new
 * capture. The workspace checkbox is only passed on as a signal: the owner has to read the windows
 * again and hand in the result.
 */
#include "CaptureNote.h"

#include "state/PlacementSummary.h"
#include "ui/controls/UiStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CaptureNote::CaptureNote(QWidget* parent)
    : QWidget(parent), m_summary(UiStyle::textLabel({}, UiStyle::TextStyle::caption, this)),
      m_allWorkspaces(new QCheckBox(tr("&All workspaces"), this)),
      m_places(UiStyle::textLabel({}, UiStyle::TextStyle::caption, this, true)),
      m_skipped(UiStyle::textLabel({}, UiStyle::TextStyle::caption, this, true)) {
    m_allWorkspaces->setToolTip(tr("Take the windows of every workspace, not only this one"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 12);
    layout->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->addWidget(m_summary, 1);
    top->addWidget(m_allWorkspaces, 0, Qt::AlignTop);
    layout->addLayout(top);
    layout->addWidget(m_places);
    layout->addWidget(m_skipped);
    connect(m_allWorkspaces, &QCheckBox::toggled, this, &CaptureNote::allWorkspacesToggled);
    showReading();
}

// Hides the results of an earlier capture, but leaves the checkbox as it is.
void CaptureNote::showReading() {
    m_summary->setText(tr("Reading the open windows…"));
    m_places->hide();
    m_skipped->hide();
}

void CaptureNote::showCapture(const SetCapture& capture, const QHash<QString, QString>& names) {
    m_capture = capture;
    m_names = names;
    // The wording follows the box as it stands now; the capture is not asked which workspaces it
    // covers.
    const bool all = m_allWorkspaces->isChecked();
    QString summary;
    // Unknown places are tested first, because the later texts speak of windows and workspaces,
    // which mean nothing without them.
    if (!capture.placesKnown)
        summary = capture.applications.isEmpty()
                      ? tr("Places can't be read on this desktop, and no installed application "
                           "is running.")
                      : tr("Places can't be read on this desktop: the applications running now "
                           "are ticked, without places.");
    else if (capture.applications.isEmpty())
        summary = all ? tr("No window of an installed application is open.")
                      : tr("No window of an installed application is open on this workspace.");
    else
        summary = all ? tr("Ticked: the applications with windows open on any workspace.")
                      : tr("Ticked: the applications with windows open on this workspace.");
    m_summary->setText(summary);
    // Without windows there is no workspace to choose.
    m_allWorkspaces->setVisible(capture.placesKnown);
    QStringList skipped;
    // A window without a title is still listed, as “Untitled”, so the list has one entry per
    // skipped title.
    for (const QString& title : capture.skippedTitles)
        skipped.append(tr("“%1”").arg(title.isEmpty() ? tr("Untitled") : title));
    m_skipped->setText(
        tr("Skipped, as no installed application claims them: %1").arg(skipped.join(tr(", "))));
    m_skipped->setVisible(!skipped.isEmpty());
    // Replaces any earlier choice, so a setChosen() meant for this capture must come after it.
    m_chosen = capture.applications;
    showPlaces();
}

void CaptureNote::setChosen(const QStringList& bundleIds) {
    m_chosen = bundleIds;
    showPlaces();
}

void CaptureNote::showPlaces() {
    // The heading is always the first line, so more than one line means that at least one
    // placement is shown; otherwise the label is hidden.
    QStringList lines{tr("Placed as they are now:")};
    // Lines follow the capture's order, not the order of ticking, and an application with two
    // placements gets two. Chosen applications without a placement get none.
    for (const AppPlacement& placement : std::as_const(m_capture.arrangement.placements)) {
        if (!m_chosen.contains(placement.bundleId))
            continue;
        // An application missing from the names is shown by its bundle identifier.
        lines.append(tr("%1: %2").arg(m_names.value(placement.bundleId, placement.bundleId),
                                      PlacementSummary::text(placement)));
    }
    m_places->setText(lines.join(QLatin1Char('\n')));
    m_places->setVisible(lines.size() > 1);
}
