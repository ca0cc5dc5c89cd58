#pragma once

#include <string>

// What went wrong in the capture input. The core raises a code with its
// arguments; the window's layer words it for the user, in their language.
enum class TAuError {
    // The input's own rules, broken by its caller.
    Busy,       // BeginReading while a read is under way
    NotReading, // ReadChunk without a BeginReading
    NotOpen,    // ReadChunk after a BeginReading that failed
    // The device list and the format.
    NoDevices,    // the sound system lists no capture device
    NoSuchDevice, // number: the device asked for, count: how many are listed
    BadFormat,    // device: a format no backend can capture (size 0, bits)
    // ALSA, where no sound server is there; system: snd_strerror's text.
    DeviceOpen,  // device
    DeviceSetup, // device: the parameters were refused
    DeviceRead,  // device: reading, or recovering from an overrun, failed
    // A PulseAudio-protocol sound server; system: pa_strerror's text.
    ServerFormat,       // server, device: the server cannot take the format
    ServerRefused,      // server: it said no to tapbars (access, authentication)
    ServerIncompatible, // server: it does not take tapbars' requests (version, protocol)
    ClientFault,        // server: libpulse would not make tapbars' own request
    ServerGone,         // server: it went away and took no connection again
    StreamEnded,        // server, device: it refused or ended the capture stream, again and again
    NoSound,            // server, device: the stream was confirmed, no sound came
    ServerSlow,         // server: it answers, but confirmed no stream in time
    NoAnswer,           // server: no answer at all
    ServerRead,         // server: the captured data could not be read
};

// The arguments a code names; those it does not name stay empty.
struct TAuErrorArgs {
    std::string device{};
    std::string server{}; // empty: the default server, unnamed
    std::string system{}; // the sound system's or C library's own text
    long number = 0;
    long count = 0;
};
