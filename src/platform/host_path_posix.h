// The Linux builds see the file system as Wine shows it to a Windows
// program: drive Z: is the root and '\' separates folders. Paths of the
// portable core keep their Windows form and are mapped only here.
#pragma once

#include <string>
#include <string_view>

inline std::string HostPath(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
  std::string host(path);
  for (char& c : host) {
    if (c == '\\') c = '/';
  }
  return host;
}

inline std::string WindowsPath(std::string_view host) {
  std::string path = "Z:" + std::string(host);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}
