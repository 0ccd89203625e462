/*
 * Windows ReaderPath: the absolute path, as UTF-8 text.
 */
#include "host_names.h"

std::string ReaderPath(const std::filesystem::path& path) { return Printable(std::filesystem::absolute(path)); }
