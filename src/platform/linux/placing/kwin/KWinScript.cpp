/*
 * Puts together the JavaScript that KWin is asked to run. text() writes the caller's values, the
 * token and the reply address as the constant `given`, then appends the shared `api` part and the
 * one body that the kind selects. All three end up in one script scope, so the bodies can use
 * `given`, `api`, `rect` and `report`, and the constants have to come before the body that reads
 * them. Each report carries the token back, which is how an answer is matched to the script that
 * sent it.
 */
#include "platform/linux/placing/kwin/KWinScript.h"

#include <QJsonDocument>

namespace KWinScript {

namespace {

// What differs between KWin 5 (Plasma 5.27: clientList, clientAdded, an
// integer desktop) and KWin 6 (windowList, windowAdded, desktops as
// objects, outputs by name) is all here.
constexpr char api[] = R"js(
const plasma6 = typeof workspace.windowList === "function";
const api = {
    windows: () => plasma6 ? workspace.windowList() : workspace.clientList(),
    added: plasma6 ? workspace.windowAdded : workspace.clientAdded,
    desktopCount: () => plasma6 ? workspace.desktops.length : workspace.desktops,
    currentDesktop: () => plasma6 ? workspace.desktops.indexOf(workspace.currentDesktop) + 1
                                  : workspace.currentDesktop,
    showDesktop: (number) => {
        if (plasma6)
            workspace.currentDesktop = workspace.desktops[number - 1];
        else
            workspace.currentDesktop = number;
    },
    // 0: on all desktops.
    desktopOf: (window) => {
        if (window.onAllDesktops)
            return 0;
        return plasma6 ? workspace.desktops.indexOf(window.desktops[0]) + 1 : window.desktop;
    },
    moveToDesktop: (window, number) => {
        if (plasma6)
            window.desktops = [workspace.desktops[number - 1]];
        else
            window.desktop = number;
    },
    screens: () => {
        const screens = [];
        const count = plasma6 ? workspace.screens.length : workspace.numScreens;
        for (let i = 0; i < count; ++i) {
            const screen = plasma6 ? workspace.screens[i] : i;
            screens.push({name: plasma6 ? screen.name : "",
                          geometry: rect(workspace.clientArea(KWin.ScreenArea, screen,
                                                              workspace.currentDesktop)),
                          workArea: rect(workspace.clientArea(KWin.MaximizeArea, screen,
                                                              workspace.currentDesktop))});
        }
        return screens;
    },
};
function rect(r) {
    return {x: r.x, y: r.y, width: r.width, height: r.height};
}
function report(kind, payload) {
    callDBus(given.reply.service, given.reply.path, given.reply.interface, "report",
             given.token, kind, payload);
}
)js";

// The internalId is sent as text, because the apply script looks windows up by that same text. A
// desktop is counted from 1, and 0 means that the window is on all of them.
constexpr char survey[] = R"js(
const windows = [];
for (const window of api.windows()) {
    if (!window.normalWindow)
        continue;
    windows.push({id: String(window.internalId), pid: window.pid, title: window.caption,
                  desktopFile: window.desktopFileName, windowClass: String(window.resourceClass),
                  instance: String(window.resourceName), desktop: api.desktopOf(window),
                  frame: rect(window.frameGeometry)});
}
report("survey", JSON.stringify({screens: api.screens(), desktops: api.desktopCount(),
                                 currentDesktop: api.currentDesktop(), windows: windows}));
)js";

// A window that closed since the survey is not met in the loop, and "applied" is still reported:
// the answer says that the script ran through, not that each window moved. A desktop out of range
// is skipped while the rest of the move still counts: with 4 desktops, {"desktop": 6, "maximise":
// true} maximises the window where it is. Maximising is undone before a frame is set, so that the
// frame is given to a restored window.
constexpr char apply[] = R"js(
for (const window of api.windows()) {
    const move = given.moves[String(window.internalId)];
    if (!move)
        continue;
    if (move.desktop >= 1 && move.desktop <= api.desktopCount())
        api.moveToDesktop(window, move.desktop);
    if (move.maximise) {
        window.setMaximize(true, true);
    } else if (move.frame) {
        window.setMaximize(false, false);
        // A new object: the one frameGeometry gives keeps its size.
        window.frameGeometry = {x: move.frame.x, y: move.frame.y, width: move.frame.width,
                                height: move.frame.height};
    }
}
report("applied", "");
)js";

// "watching" is sent only after the handler is connected, so whoever has received it can count on
// later windows being reported. The process ID travels as text, as the payload is a string.
constexpr char watch[] = R"js(
api.added.connect((window) => {
    if (window.normalWindow)
        report("appeared", String(window.pid));
});
report("watching", "");
)js";

// A number out of range leaves the desktop as it is and still reports "shown", so the caller is
// not kept waiting for an answer.
constexpr char show[] = R"js(
if (given.desktop >= 1 && given.desktop <= api.desktopCount())
    api.showDesktop(given.desktop);
report("shown", "");
)js";

// JSON is a JavaScript literal, but for two line separators that older
// engines do not take inside strings.
QString literal(const QJsonObject& object) {
    QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    // The two separators can occur only inside strings here, since compact JSON has nothing but
    // ASCII outside them. The escape therefore reads back as the same character and cannot disturb
    // the structure.
    text.replace(QChar(0x2028), QLatin1String("\\u2028"));
    text.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return text;
}

} // namespace

// The token and the reply address are inserted after the values are copied, so they replace
// entries of the same name in `values`. For Kind::show with {"desktop": 2} the script starts with
// given = {"desktop":2,"reply":{...},"token":"..."}.
QString text(Kind kind, const QString& token, const Reply& reply, const QJsonObject& values) {
    QJsonObject given = values;
    given.insert(QStringLiteral("token"), token);
    given.insert(QStringLiteral("reply"),
                 QJsonObject{{QStringLiteral("service"), reply.service},
                             {QStringLiteral("path"), reply.path},
                             {QStringLiteral("interface"), reply.interface}});
    const char* body = nullptr;
    // There is no default, so a new Kind needs its own case here; without one, body stays null and
    // the script ends after the shared part, reporting nothing.
    switch (kind) {
    case Kind::survey:
        body = survey;
        break;
    case Kind::apply:
        body = apply;
        break;
    case Kind::watch:
        body = watch;
        break;
    case Kind::show:
        body = show;
        break;
    }
    // "use strict" counts only as the first statement of a script, so nothing may be put before
    // it. The fixed parts are read as Latin-1 and have to stay within it; other characters can
    // come in through the values, which literal() handles as Unicode.
    return QStringLiteral("\"use strict\";\nconst given = ") + literal(given) + QLatin1Char(';') +
           QString::fromLatin1(api) + QString::fromLatin1(body);
}

} // namespace KWinScript
