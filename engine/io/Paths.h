#pragma once
// Where the engine finds the game's assets and keeps the player's files, and path text helpers.

#include <string>
#include <string_view>

namespace engine::io {

// Sets the user data root chosen on the command line (--user-dir); an empty string clears it.
void setUserRootOverride(std::string dir);
// The user data root: the override, else $TIMELAMP_DATA_DIR, else $XDG_DATA_HOME/timelamp,
// else $HOME/.local/share/timelamp (relative to the working folder when HOME is unset).
std::string userRoot();
// The persistent data folder, "persistent" under userRoot(); not created here.
std::string persistentDataPath();
// Sets the application data folder (--data); an empty string restores the default "data".
void setDataPath(std::string dir);
// The application data folder holding the game's assets.
std::string dataPath();

// Joins two path parts with a single "/"; an empty side yields the other, an absolute b is returned as is.
std::string join(std::string_view a, std::string_view b);
// The text before the last "/", or "" when there is none.
std::string parentPath(std::string_view path);
// The text after the last "/", or the whole path when there is none.
std::string fileName(std::string_view path);

} // namespace engine::io
