/*
 * Keeps the callbacks in a state that copies of a token share, and runs them when it trips.
 * Registrations hold that state weakly, so they neither keep it alive nor fail once it is gone.
 * Nothing here locks, so a token and its registrations need to stay on one thread.
 */
#include "CancellationToken.h"

#include <map>

struct CancellationToken::State {
    bool cancelled = false;
    // Keys only grow, so the map's order is the order of registration.
    int nextKey = 0;
    std::map<int, std::function<void()>> callbacks;
};

CancellationToken::Registration::Registration(std::weak_ptr<State> state, int key)
    : m_state(std::move(state)), m_key(key) {}

CancellationToken::Registration::Registration(Registration&& other) noexcept
    : m_state(std::move(other.m_state)), m_key(other.m_key) {
    other.m_state.reset();
}

CancellationToken::Registration&
CancellationToken::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        withdraw();
        m_state = std::move(other.m_state);
        m_key = other.m_key;
        other.m_state.reset();
    }
    return *this;
}

CancellationToken::Registration::~Registration() {
    withdraw();
}

void CancellationToken::Registration::withdraw() {
    // During a trip the callback may already be out of the map; erasing its key then does nothing.
    if (const auto state = m_state.lock())
        state->callbacks.erase(m_key);
    m_state.reset();
}

CancellationToken CancellationToken::trippable() {
    CancellationToken token;
    token.m_state = std::make_shared<State>();
    return token;
}

bool CancellationToken::isCancelled() const {
    return m_state && m_state->cancelled;
}

void CancellationToken::throwIfCancelled() const {
    if (isCancelled())
        throw CancellationError();
}

CancellationToken::Registration CancellationToken::onCancel(std::function<void()> callback) const {
    if (!m_state)
        return {};
    if (m_state->cancelled) {
        callback();
        return {};
    }
    const int key = m_state->nextKey++;
    m_state->callbacks.emplace(key, std::move(callback));
    return Registration(m_state, key);
}

void CancellationToken::trip() const {
    if (!m_state || m_state->cancelled)
        return;
    const std::shared_ptr<State> state = m_state; // a callback may drop the last owner
    // Set before the callbacks run, so a nested trip() returns at once and a callback registered
    // meanwhile runs immediately instead of joining the map.
    state->cancelled = true;
    // Each callback is taken out before it runs: it may resume work that
    // withdraws other registrations or destroys its own.
    while (!state->callbacks.empty()) {
        auto node = state->callbacks.extract(state->callbacks.begin());
        node.mapped()();
    }
}
