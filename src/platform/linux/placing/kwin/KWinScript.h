#pragma once

#include <QJsonObject>
#include <QString>

// The scripts the program has KWin run for it. Each is one template with
// its values handed in as a JSON literal (never pasted in as text) and
// reports back over the session bus, to `reply`'s service and path, by
// calling report(token, kind, payload) there.
namespace KWinScript {

enum class Kind {
    survey, // reports "survey": the screens, the desktops and the normal windows, as JSON
    apply,  // moves windows by their internalId to a desktop and a frame; reports "applied"
    watch,  // reports "appeared" for each window that opens, until unloaded
    show,   // shows a desktop; reports "shown"
};

struct Reply {
    QString service; // the program's unique name on the bus
    QString path;
    QString interface;
};

// `values`: for apply {"moves": {ID: {"desktop": N, "maximise": bool,
// "frame": {x, y, width, height}}}}, for show {"desktop": N}.
QString text(Kind kind, const QString& token, const Reply& reply, const QJsonObject& values = {});

} // namespace KWinScript
