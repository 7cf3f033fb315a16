// Folders the system gives the game: where a player's own data is kept.
#pragma once

#include <string>

namespace platform {

// The player's own data folder for the game (the application data location, ~/.local/share/... on Linux), as a
// native path; empty when the system names none. Nothing is created here.
std::string PlayerDataFolder();

} // namespace platform
