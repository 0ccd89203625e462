// Runs another program (osslsigncode) and waits for it: its arguments
// passed as they are, without a shell; its errors on ours, its report
// nowhere.
#pragma once

#include <string>
#include <vector>

// The program's exit code; -1 when it cannot be started.
int RunProgram(const std::vector<std::string>& arguments);

// The folder of the running packer, where its stub lies.
std::string OwnFolder();
