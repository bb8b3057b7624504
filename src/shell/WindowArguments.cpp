#include "WindowArguments.h"

#include <QRegularExpression>

namespace WindowArguments {

bool isLink(const QString& argument) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(argument).hasMatch();
}

std::optional<InstanceRequest> parse(const QStringList& arguments,
                                     const QProcessEnvironment& environment) {
    InstanceRequest request;
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--background"))
            request.background = true;
        else if (isLink(argument))
            request.links.append(QUrl(argument)); // as given; the receiver judges it
        else
            return std::nullopt;
    }
    request.activation = {environment.value(QStringLiteral("XDG_ACTIVATION_TOKEN")),
                          environment.value(QStringLiteral("DESKTOP_STARTUP_ID"))};
    return request;
}

} // namespace WindowArguments
