// Path arithmetic on Windows-style names, and the application's data folder.
// Paths may use '\' or '/': the functions here work on the text; whatever touches the disk goes
// through the platform's path helper.
#pragma once

#include <string>

namespace Quor {

// Joins a relative path to a folder, resolving the path's leading "." and ".." components.
std::string ResolvePath(const std::string& path, const std::string& baseFolder);
std::string GetFileBaseName(const std::string& path);
std::string GetFolderPart(const std::string& path);
std::string StripTrailingSlash(const std::string& path);
std::string EnsureTrailingSlash(const std::string& path);

// The folder the application keeps its data in (company and product under the per-user data
// home), with a trailing separator; empty until the application sets it.
std::string GetAppDataPath();
void SetAppDataPath(const std::string& folder);

// Files are the user's own here: nothing is widened. True when the path exists and the user may
// write to it, which is what callers want to know.
bool AllowEveryoneAccess(const std::string& path);

}  // namespace Quor
