#pragma once

#include <QString>
#include <QUrl>

// What a link handed to the program asks for. The program's own links are
// `vantorelle://launch?set=NAME` and `vantorelle://show?set=NAME`, NAME
// percent-encoded and matched exactly; nothing else is one of them, and no
// link of any kind can create, change or delete a set.
struct IncomingLink {
    enum class Kind {
        launchSet, // launch the set named `setName`
        showSet,   // select it in the window and bring the window forward
        setFile,   // a file:// link to a .vantorelle-set file
        refused,   // anything else; `problem` says why
    };

    Kind kind = Kind::refused;
    QString setName;
    QString problem;

    static IncomingLink parse(const QUrl& link);
};
