/*
 * Loads the built English translation and installs it on the application, which owns the
 * translator and must exist before the call.
 */
#include "EnglishPlurals.h"

#include <QCoreApplication>
#include <QTranslator>

bool EnglishPlurals::install() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("vantorelle_en"),
                          QStringLiteral(VANTORELLE_BUILD_TRANSLATIONS_DIR))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
