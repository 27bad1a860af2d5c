#pragma once
// Builds .kfl packages for tests with the same writer the kflpack command uses.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../../tools/kflpack/KflWriter.h"
#include "platform/Paths.h"

using KflMembers = std::vector<std::pair<std::string, std::string>>;

// Writes a package at the host path `path`, making its folders; false (with the writer's complaint
// in `error`) when the writer refuses a member.
inline bool WriteKfl(const std::string& path, const std::string& rootName,
                     const KflMembers& members, std::string* error = nullptr) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  platform::InvalidatePathCache();
  KflWriter writer(rootName);
  bool ok = writer.Open(path);
  for (const auto& m : members) ok = ok && writer.AddFile(m.first, m.second);
  ok = ok && writer.Finish();
  if (!ok && error != nullptr) *error = writer.Error();
  return ok;
}
