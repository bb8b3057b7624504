#pragma once

#include <QLocale>
#include <QStringList>

// The window in the user's language: the program's translations for the
// locale's UI languages over the English plural forms, then Qt's own
// translations for its standard dialogs. The command line installs none of
// them, so that what it prints stays English.
class WindowLanguage {
public:
    // Where the program's .qm files are: beside the binary in a build tree,
    // then where they are installed.
    static QStringList programFolders();

    // Installs the translators into the running application. `folders` are
    // searched in order; a language without a file is left English.
    static void install(const QStringList& folders, const QLocale& locale = QLocale::system());
};
