// The packer's command line, after the system's entry point has turned its
// arguments (without the program's name) into UTF-8. Returns the exit code.
#pragma once

#include <string>
#include <vector>

int RunPacker(const std::vector<std::string>& args);
