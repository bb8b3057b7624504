#pragma once

#include "SettingsLock.h"

#include <QCoroTask>

class Clock;
class SettingsStore;

// Takes the settings' change lock, waiting (through the clock) while another
// process holds it, for up to a minute. The attempt says why when it fails.
QCoro::Task<LockAttempt> lockSettingsForChanges(SettingsStore& settings, Clock& clock);
