#pragma once

#include <cstdint>
#include <functional>

// A source of captured bytes. Each operation is atomic with respect to the
// others: implementations hold one lock for a call's whole duration.
class TAuInput {
public:
    virtual ~TAuInput() = default;

    // Whether the reader was told to stop; asked under the input's lock.
    using TStopped = std::function<bool()>;

    // Marks the input busy, opens it and starts capturing, and returns true.
    // When stopped() already holds, opens nothing and returns false: a reader
    // whose stop flag is set before an EndReading cannot reopen the input
    // after that EndReading. Throws EAuException.
    virtual bool BeginReading(const TStopped& stopped) = 0;

    // Stops capturing and releases what BeginReading acquired. Harmless when
    // closed; never throws.
    virtual void EndReading() noexcept = 0;

    // On entry Bytes is the most the caller wants; on return Buffer points at
    // Bytes unread bytes owned by the input. They stay valid until the next
    // BeginReading: an EndReading, from any thread, leaves them readable.
    // Throws EAuException when the input is not busy.
    virtual void ReadChunk(std::uint8_t*& Buffer, std::uint32_t& Bytes) = 0;

    // A new start of capture begins: what the input learnt of its source's
    // faults starts afresh at the next BeginReading. Any thread; never blocks.
    virtual void NewStart() noexcept {}
};
