#pragma once

#include "CancellationToken.h"

// The owner's side of a cancellation token: hands out tokens for the work it
// starts and trips them when it gives that work up, at the latest when it is
// destroyed. Work woken by the trip runs to its end inside cancel(), while
// the owner is still whole.
class CancellationSource {
public:
    CancellationSource();
    ~CancellationSource();
    CancellationSource(const CancellationSource&) = delete;
    CancellationSource& operator=(const CancellationSource&) = delete;

    CancellationToken token() const { return m_token; }
    bool isCancelled() const { return m_token.isCancelled(); }
    // Trips the tokens: their callbacks run now, in the order they were registered.
    void cancel();

private:
    CancellationToken m_token;
};
