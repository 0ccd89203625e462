/*
 * POSIX entry point: hands every argument after the program name to RunPacker.
 */
#include "packer_main.h"

int main(int argc, char** argv) { return RunPacker(std::vector<std::string>(argv + 1, argv + argc)); }
