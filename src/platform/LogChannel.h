#pragma once

#include <QLoggingCategory>

// The diagnostic channel: subsystem = the program's identifier, category "Trovendale".
const QLoggingCategory& trovendaleLog();
