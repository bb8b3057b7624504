/*
 * Sorts the arguments into one request for the window, or gives none at the first that is not
 * --background, a link or a set file. Links are tested first, so a file: URL with the sets' suffix
 * is kept as given and not taken for a path.
 */
#include "WindowArguments.h"

#include "state/SetFiles.h"

#include <QDir>
#include <QRegularExpression>

namespace WindowArguments {

bool isLink(const QString& argument) {
    // Asks for two characters or more before the colon, so "x:y" is no link.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(argument).hasMatch();
}

bool isSetFilePath(const QString& argument) {
    return argument.endsWith(u'.' + SetFiles::suffix, Qt::CaseInsensitive) &&
           !argument.startsWith(u'-');
}

std::optional<InstanceRequest> parse(const QStringList& arguments,
                                     const QProcessEnvironment& environment) {
    InstanceRequest request;
    // Skips the program's own name; with nothing after it the request is still valid.
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--background"))
            request.background = true;
        else if (isLink(argument))
            request.links.append(QUrl(argument)); // as given; the receiver judges it
        else if (isSetFilePath(argument))
            // Absolute: the running window may have another working folder.
            request.links.append(QUrl::fromLocalFile(QDir::current().absoluteFilePath(argument)));
        else
            return std::nullopt;
    }
    request.activation = {environment.value(QStringLiteral("XDG_ACTIVATION_TOKEN")),
                          environment.value(QStringLiteral("DESKTOP_STARTUP_ID"))};
    return request;
}

} // namespace WindowArguments
