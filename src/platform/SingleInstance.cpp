/*
 * Only defaults the destructor; claiming and handing over are left to subclasses.
 */
#include "SingleInstance.h"

SingleInstance::~SingleInstance() = default;
