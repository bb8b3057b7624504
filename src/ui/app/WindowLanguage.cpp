/*
 * Installs translations in layers: the program's English texts, the user's language above them,
 * then Qt's own texts. The application object must exist first, as it owns the translators.
 */
#include "WindowLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

const QString programFile = QStringLiteral("vantorelle");

// The file of the locale's first UI language found in one of `folders`.
bool installFirstFound(const QLocale& locale, const QString& name, const QStringList& folders) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : folders) {
        // Qt tries the locale's UI languages in this folder, also in shorter forms such as "de"
        // for "de_AT". A match here ends the search, even if a later folder has a closer one.
        if (translator->load(locale, name, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}

} // namespace

QStringList WindowLanguage::programFolders() {
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
            QStringLiteral(VANTORELLE_TRANSLATIONS_DIR)};
}

void WindowLanguage::install(const QStringList& folders, const QLocale& locale) {
    // The translator installed last is asked first: English goes below.
    installFirstFound(QLocale(QLocale::English), programFile, folders);
    // For German, a text missing from the German file falls back to English.
    if (locale.language() != QLocale::English && locale.language() != QLocale::C)
        installFirstFound(locale, programFile, folders);
    installFirstFound(locale, QStringLiteral("qtbase"),
                      {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
}
