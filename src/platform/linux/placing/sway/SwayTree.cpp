/*
 * Flattens the window manager's nested layout into plain lists of outputs, workspaces and windows.
 * One recursive walk fills them, handing the enclosing output, workspace and floating state down
 * to the children. The focus stacks are then followed from the root to the current workspace, and
 * finally each output's work area is narrowed to that of a workspace on it. The lists refer to
 * each other by name, and the lookups return pointers into the tree's own list, valid only while
 * that list is unchanged.
 */
#include "platform/linux/placing/sway/SwayTree.h"

#include <QJsonArray>

namespace {

// Missing members read as 0, so a node without a rectangle gives an empty one.
QRect rectOf(const QJsonValue& value) {
    const QJsonObject rect = value.toObject();
    return QRect(rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
                 rect.value(QStringLiteral("width")).toInt(),
                 rect.value(QStringLiteral("height")).toInt());
}

QString typeOf(const QJsonObject& node) {
    return node.value(QStringLiteral("type")).toString();
}

// The container or window views: sway gives a client's pid, i3 an X11 window id.
bool isWindow(const QJsonObject& node) {
    const QString type = typeOf(node);
    if (type != QLatin1String("con") && type != QLatin1String("floating_con"))
        return false;
    // Containers that merely group others have neither value, or null, which reads as 0; they are
    // walked through but not listed.
    return node.value(QStringLiteral("pid")).toDouble() > 0 ||
           node.value(QStringLiteral("window")).toDouble() > 0;
}

struct Walk {
    SwayTree& tree;
    QString output;
    QString workspace;
    bool floating = false;

    void node(const QJsonObject& node) {
        const QString type = typeOf(node);
        // A copy for the children: names set on it reach the nodes below but not the siblings,
        // while the tree itself is shared by reference.
        Walk inner = *this;
        const QString name = node.value(QStringLiteral("name")).toString();
        if (type == QLatin1String("dockarea"))
            return; // i3's bars and docks, not windows of applications
        if (type == QLatin1String("output")) {
            // i3 and sway keep the scratchpad on a hidden output of their own.
            if (name.startsWith(QLatin1String("__")))
                return;
            inner.output = name;
            const QRect rect = rectOf(node.value(QStringLiteral("rect")));
            // The full rectangle serves as work area until a workspace on this output supplies a
            // smaller one.
            tree.outputs.append({name, rect, rect, false});
        } else if (type == QLatin1String("workspace")) {
            if (name.startsWith(QLatin1String("__")))
                return;
            inner.workspace = name;
            const QRect area = rectOf(node.value(QStringLiteral("rect")));
            // A workspace whose name starts with no number gets -1, which the commands take as a
            // sign to address it by name.
            tree.workspaces.append(
                {name, node.value(QStringLiteral("num")).toInt(-1), inner.output, area});
        } else if (isWindow(node)) {
            const QJsonObject properties =
                node.value(QStringLiteral("window_properties")).toObject();
            // Read as doubles because container ids can exceed an int, for which toInt() would
            // give 0; a double holds whole numbers exactly up to 2^53.
            tree.windows.append({qint64(node.value(QStringLiteral("id")).toDouble()),
                                 qint64(node.value(QStringLiteral("pid")).toDouble()),
                                 quint32(node.value(QStringLiteral("window")).toDouble()),
                                 node.value(QStringLiteral("app_id")).toString(),
                                 properties.value(QStringLiteral("class")).toString(),
                                 properties.value(QStringLiteral("instance")).toString(), name,
                                 workspace, rectOf(node.value(QStringLiteral("rect"))),
                                 floating || type == QLatin1String("floating_con"),
                                 node.value(QStringLiteral("fullscreen_mode")).toInt() > 0});
        }
        for (const QJsonValue child : node.value(QStringLiteral("nodes")).toArray())
            inner.node(child.toObject());
        // The flag is inherited since i3 wraps a floating window in a floating_con and the window
        // is a plain con inside it. Sway marks the window itself, which the type test above
        // covers.
        Walk floats = inner;
        floats.floating = true;
        for (const QJsonValue child : node.value(QStringLiteral("floating_nodes")).toArray())
            floats.node(child.toObject());
    }
};

// The child that had the focus last, by the focus stack every node keeps.
QJsonObject focusedChild(const QJsonObject& node) {
    // The stack lists child ids, most recently focused first, and the child may be tiled or
    // floating, so both lists are searched. An empty stack or an unknown id gives an empty object,
    // which ends the descent.
    const QJsonArray focus = node.value(QStringLiteral("focus")).toArray();
    if (focus.isEmpty())
        return {};
    const double id = focus.first().toDouble();
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(QLatin1String(children)).toArray()) {
            if (child.toObject().value(QStringLiteral("id")).toDouble() == id)
                return child.toObject();
        }
    }
    return {};
}

} // namespace

SwayTree SwayTree::of(const QJsonObject& root) {
    SwayTree tree;
    Walk{tree, {}, {}}.node(root);
    // Goes down one focused child at a time, root to output to workspace, and stops there. If the
    // chain ends earlier, the current workspace stays empty.
    for (QJsonObject node = focusedChild(root); !node.isEmpty(); node = focusedChild(node)) {
        if (typeOf(node) == QLatin1String("workspace")) {
            tree.currentWorkspace = node.value(QStringLiteral("name")).toString();
            break;
        }
    }
    // An output's work area is that of the workspace it shows (without bars).
    for (MonitorArea& output : tree.outputs) {
        for (const Workspace& workspace : std::as_const(tree.workspaces)) {
            // On a 1920x1080 output with a bar 30 pixels high, the workspace's area makes this
            // 1920x1050. Where several workspaces share the output a later one replaces an earlier
            // one, but the current one ends the search. Empty areas are passed over, so the full
            // rectangle can remain.
            if (workspace.output == output.name && !workspace.area.isEmpty()) {
                output.workArea = workspace.area;
                if (workspace.name == tree.currentWorkspace)
                    break;
            }
        }
    }
    return tree;
}

const SwayTree::Workspace* SwayTree::workspace(const QString& name) const {
    for (const Workspace& workspace : workspaces) {
        if (workspace.name == name)
            return &workspace;
    }
    return nullptr;
}

const SwayTree::Workspace* SwayTree::workspaceNumbered(int number) const {
    // Names such as "2: mail" and "2: web" share a number; the first one listed is returned.
    for (const Workspace& workspace : workspaces) {
        if (workspace.number == number)
            return &workspace;
    }
    return nullptr;
}
