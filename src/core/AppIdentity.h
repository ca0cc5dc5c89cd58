#pragma once

// Who the program is, to the desktop and the sound server: the names that the
// installed launcher entry and icon carry (data/).
namespace AppIdentity {
inline constexpr char Name[] = "tapbars";
// The launcher entry is DesktopId + ".desktop"; the AppStream id is the same.
inline constexpr char DesktopId[] = "org.tapbars.tapbars";
inline constexpr char IconName[] = "tapbars";
} // namespace AppIdentity
