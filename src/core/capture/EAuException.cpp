/*
 * Builds the text an EAuException carries as what(). The constructor calls Describe while
 * initialising its base class, before m_code and m_args exist, so both functions are static and
 * work only from what they are passed.
 */
#include "EAuException.h"

const char* EAuException::Name(TAuError code) noexcept {
    // With no default label, a compiler's switch warning can point at an enumerator left without a
    // name.
    switch (code) {
    case TAuError::Busy:
        return "Busy";
    case TAuError::NotReading:
        return "NotReading";
    case TAuError::NotOpen:
        return "NotOpen";
    case TAuError::NoDevices:
        return "NoDevices";
    case TAuError::NoSuchDevice:
        return "NoSuchDevice";
    case TAuError::BadFormat:
        return "BadFormat";
    case TAuError::DeviceOpen:
        return "DeviceOpen";
    case TAuError::DeviceSetup:
        return "DeviceSetup";
    case TAuError::DeviceRead:
        return "DeviceRead";
    case TAuError::ServerFormat:
        return "ServerFormat";
    case TAuError::ServerRefused:
        return "ServerRefused";
    case TAuError::ServerIncompatible:
        return "ServerIncompatible";
    case TAuError::ClientFault:
        return "ClientFault";
    case TAuError::ServerGone:
        return "ServerGone";
    case TAuError::StreamEnded:
        return "StreamEnded";
    case TAuError::NoSound:
        return "NoSound";
    case TAuError::ServerSlow:
        return "ServerSlow";
    case TAuError::NoAnswer:
        return "NoAnswer";
    case TAuError::ServerRead:
        return "ServerRead";
    }
    return "Unknown";
}

// "Code: device "d", server "s", number n of c: system text"
std::string EAuException::Describe(TAuError code, const TAuErrorArgs& args) {
    std::string line = Name(code);
    // Only the first part follows a colon, as add then changes sep: NoSuchDevice: device "d",
    // number 3 of 2.
    std::string sep = ": ";
    auto add = [&](const std::string& part) {
        line += sep + part;
        sep = ", ";
    };
    if (!args.device.empty())
        add("device \"" + args.device + "\"");
    if (!args.server.empty())
        add("server \"" + args.server + "\"");
    // Numbers have no empty state to test, so the code decides whether they appear.
    if (code == TAuError::NoSuchDevice)
        add("number " + std::to_string(args.number) + " of " + std::to_string(args.count));
    // Bypasses add, so a colon precedes the system text even after other parts.
    if (!args.system.empty())
        line += ": " + args.system;
    return line;
}
