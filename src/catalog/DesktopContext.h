#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <optional>

// What the reading of desktop entries depends on besides the files: the
// user's languages, the current desktops and the program search path. Made
// from the environment in the program, given directly in tests.
struct DesktopContext {
    // Locale names to try for "Name[<locale>]", most wanted first, in GLib's order.
    QList<QByteArray> languages;
    // XDG_CURRENT_DESKTOP, split at ':'.
    QList<QByteArray> currentDesktops;
    // PATH; none when unset.
    std::optional<QByteArray> searchPath;

    static DesktopContext fromEnvironment(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // The languages GLib derives from LANGUAGE, else LC_ALL, LC_MESSAGES or LANG
    // (the first that is set): every entry as lang_COUNTRY.CODESET@MODIFIER and
    // each shorter form, then "C".
    static QList<QByteArray> languageNames(const QProcessEnvironment& environment);
    // One locale's forms, most specific first ("de_DE@euro", "de_DE", "de@euro", "de").
    static QList<QByteArray> localeVariants(QByteArrayView locale);
};
