/*
 * Turns environment variables into the languages, desktop names and search path that entry reading
 * depends on. fromEnvironment gets the languages from languageNames, which picks one variable
 * through firstSet, splits it at ':' and expands each locale through localeVariants. The order of
 * preference is kept all the way.
 */
#include "DesktopContext.h"

namespace {

// A variable set to nothing counts as unset, so the search moves on to the next name; with none
// left the result is empty.
QByteArray firstSet(const QProcessEnvironment& environment,
                    std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const QString value = environment.value(QLatin1String(name));
        if (!value.isEmpty())
            return value.toLocal8Bit();
    }
    return {};
}

} // namespace

DesktopContext DesktopContext::fromEnvironment(const QProcessEnvironment& environment) {
    DesktopContext context;
    context.languages = languageNames(environment);
    const QByteArray desktops =
        environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).toLocal8Bit();
    // Splitting an empty value would yield one empty desktop name.
    if (!desktops.isEmpty())
        context.currentDesktops = desktops.split(':');
    // An empty PATH is kept apart from an unset one, which leaves searchPath without a value.
    if (environment.contains(QStringLiteral("PATH")))
        context.searchPath = environment.value(QStringLiteral("PATH")).toLocal8Bit();
    return context;
}

QList<QByteArray> DesktopContext::languageNames(const QProcessEnvironment& environment) {
    QByteArray value = firstSet(environment, {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"});
    if (value.isEmpty())
        value = "C";
    QList<QByteArray> names;
    for (const QByteArray& locale : value.split(':')) {
        for (const QByteArray& variant : localeVariants(locale)) {
            // The earliest place wins: "de_DE:de" gives de_DE and de, the second de being dropped.
            if (!names.contains(variant))
                names.append(variant);
        }
    }
    if (!names.contains("C"))
        names.append("C");
    return names;
}

QList<QByteArray> DesktopContext::localeVariants(QByteArrayView locale) {
    // lang[_TERRITORY][.CODESET][@MODIFIER]
    qsizetype end = locale.size();
    const qsizetype at = locale.indexOf('@');
    // Each part keeps its leading separator, so a variant is built by appending alone.
    const QByteArrayView modifier = at >= 0 ? locale.sliced(at) : QByteArrayView();
    if (at >= 0)
        end = at;
    const qsizetype dot = locale.first(end).indexOf('.');
    const QByteArrayView codeset = dot >= 0 ? locale.sliced(dot, end - dot) : QByteArrayView();
    if (dot >= 0)
        end = dot;
    const qsizetype underscore = locale.first(end).indexOf('_');
    const QByteArrayView territory =
        underscore >= 0 ? locale.sliced(underscore, end - underscore) : QByteArrayView();
    if (underscore >= 0)
        end = underscore;
    const QByteArrayView language = locale.first(end);

    enum : unsigned { withCodeset = 1, withTerritory = 2, withModifier = 4 };
    unsigned present = 0;
    if (!codeset.isEmpty())
        present |= withCodeset;
    if (!territory.isEmpty())
        present |= withTerritory;
    if (!modifier.isEmpty())
        present |= withModifier;

    QList<QByteArray> variants;
    // Counts the masks down from all parts present to none, skipping those that ask for an absent
    // part. For "de_DE@euro" present is 6, so 6, 4, 2 and 0 pass: de_DE@euro, de@euro, de_DE, de.
    for (unsigned j = 0; j <= present; ++j) {
        const unsigned parts = present - j;
        if ((parts & ~present) != 0)
            continue;
        QByteArray variant = language.toByteArray();
        if (parts & withTerritory)
            variant.append(territory);
        if (parts & withCodeset)
            variant.append(codeset);
        if (parts & withModifier)
            variant.append(modifier);
        variants.append(variant);
    }
    return variants;
}
