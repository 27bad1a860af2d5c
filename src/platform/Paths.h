#pragma once
// Engine paths are Windows-style strings ("Data\System\system.kfl", case-insensitive, backslashes).
// This is the one place where they become paths of the host file system.

#include <string>

namespace platform {

// The folder that holds the program, VORN.ini and Data, with a trailing slash: the directory of
// the running executable unless a test has replaced it.
const std::string& ProgramFolder();
void SetProgramFolder(const std::string& folder);

// Turns an engine path into a host path. Backslashes become slashes, repeated separators fold,
// "." and ".." components are resolved, and each component that exists is matched
// case-insensitively against its directory; components that do not exist keep the case given.
// A relative engine path is taken relative to the program folder.
std::string ToOsPath(const std::string& enginePath);

// Like ToOsPath, but refuses (returns false) when the resolved path would leave `root`, a host
// folder; ".." that climbs above the root is what it guards against.
bool ToOsPathUnder(const std::string& root, const std::string& enginePath, std::string& out);

// Creates every missing directory of a host path (not its last component when `parentOnly`).
bool CreateDirectories(const std::string& osPath, bool parentOnly);

// Whether a host path names an existing folder.
bool IsHostFolder(const std::string& osPath);

// Forgets cached directory listings; call after creating or removing files behind the cache's back.
void InvalidatePathCache();

}  // namespace platform
