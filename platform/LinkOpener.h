// Opening a web address in the user's browser (xdg-open). Only http:// and https:// addresses
// are opened: a link read from a data file must not start a local program or open a file.
#pragma once

#include <string>

namespace plat {

// True for an http:// or https:// address with something after the scheme and no blanks or
// control characters.
bool IsWebAddress(const std::string& address);

bool OpenLink(const std::string& address);

// Opens the address of the "URL=" line of an internet shortcut (".url") file. False when the
// file is missing, holds no such line, or the address is not a web address.
bool OpenUrlFile(const std::string& path);

// The address of the shortcut file's "URL=" line, or empty.
std::string ReadUrlFileAddress(const std::string& path);

}  // namespace plat
