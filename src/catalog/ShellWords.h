#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// The shell quoting rules GLib's g_shell_parse_argv applies to an Exec line:
// blanks separate words, '...' and "..." quote, a backslash escapes, and '#'
// at the start of a word begins a comment.
namespace ShellWords {

// The program an Exec line runs (its first word, unquoted); none when the line
// is empty, blank or leaves a quote, an escape or a comment open (a '#' that
// begins a word as its last character, as in "true #").
std::optional<QByteArray> program(QByteArrayView commandLine);

} // namespace ShellWords
