#pragma once

#include "platform/InstanceRequest.h"

#include <QProcessEnvironment>
#include <QStringList>
#include <optional>

// The arguments that ask for the window rather than a subcommand: none,
// --background, and links (the desktop entry's `vantorelle %U`), with what
// the desktop put in the environment to bring the window forward.
namespace WindowArguments {

// None: the command line's (a subcommand, --help, --version, or a mistake).
std::optional<InstanceRequest>
parse(const QStringList& arguments,
      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// A link: text that starts with a URL scheme and a colon. No subcommand has one.
bool isLink(const QString& argument);

} // namespace WindowArguments
