#pragma once

#include "platform/InstanceRequest.h"

#include <QProcessEnvironment>
#include <QStringList>
#include <optional>

// The arguments that ask for the window rather than a subcommand: none,
// --background, links (the desktop entry's `vantorelle %U`) and paths of set
// files (given as file links), with what
// the desktop put in the environment to bring the window forward.
namespace WindowArguments {

// None: the command line's (a subcommand, --help, --version, or a mistake).
std::optional<InstanceRequest>
parse(const QStringList& arguments,
      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// A link: text that starts with a URL scheme and a colon. No subcommand has one.
bool isLink(const QString& argument);

// A file of sets, as a file manager names it: a path ending in their suffix.
// No subcommand has one.
bool isSetFilePath(const QString& argument);

} // namespace WindowArguments
