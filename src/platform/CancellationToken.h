#pragma once

#include <exception>
#include <functional>
#include <memory>

// Thrown by work that ends early because its token tripped.
class CancellationError : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// Tells long-running work that its owner has given it up (see
// CancellationSource). Copies share one state, which outlives the owner, so
// work that resumes after everything it used is gone can still ask whether
// it should stop. A default token never trips.
class CancellationToken {
    struct State;

public:
    // A callback waiting for the trip; it is withdrawn when this is destroyed.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();

    private:
        friend class CancellationToken;
        Registration(std::weak_ptr<State> state, int key);
        void withdraw();

        std::weak_ptr<State> m_state;
        int m_key = 0;
    };

    CancellationToken() = default;

    bool isCancelled() const;
    // Throws CancellationError once the token has tripped.
    void throwIfCancelled() const;
    // Calls `callback` once, when the token trips (at once when it has).
    [[nodiscard]] Registration onCancel(std::function<void()> callback) const;

private:
    friend class CancellationSource;
    // One that can trip.
    static CancellationToken trippable();
    void trip() const;

    std::shared_ptr<State> m_state;
};
