/*
 * Creates the category on the first call; later calls share it.
 */
#include "LogChannel.h"

const QLoggingCategory& trovendaleLog() {
    static const QLoggingCategory category("com.trovendale.Vantorelle.Trovendale");
    return category;
}
