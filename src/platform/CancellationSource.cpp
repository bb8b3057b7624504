/*
 * Owns one trippable token and trips it on cancel() or destruction.
 */
#include "CancellationSource.h"

CancellationSource::CancellationSource() : m_token(CancellationToken::trippable()) {}

CancellationSource::~CancellationSource() {
    cancel();
}

void CancellationSource::cancel() {
    m_token.trip();
}
