#pragma once

#include <atomic>

// The hand-off of one bar's position from any thread to the thread that
// paints it. Publish() may run on any thread; Take() runs on the painting
// thread. Publish() and Take() are sequentially consistent: Take()'s
// store-then-load pairs with Publish()'s store-then-exchange, so a value is
// never stranded. Value() is a plain acquire read for whoever only looks.
// At most one repaint request is outstanding at a time, so a fast producer
// cannot flood the painter's event queue.
class TLedPosition {
public:
    explicit TLedPosition(double initial = 0.0) noexcept
        : m_value(initial) {}

    // Stores value. Returns true when the caller must request a repaint:
    // the value changed and no request is outstanding yet.
    bool Publish(double value) noexcept {
        if (m_value.exchange(value) == value)
            return false;
        return !m_repaintPending.exchange(true);
    }

    // Answers the outstanding request: the latest value. A Publish() that
    // lands after this asks for a new repaint.
    double Take() noexcept {
        m_repaintPending.store(false);
        return m_value.load();
    }

    double Value() const noexcept { return m_value.load(std::memory_order_acquire); }

private:
    std::atomic<double> m_value;
    std::atomic<bool> m_repaintPending{false};
};
