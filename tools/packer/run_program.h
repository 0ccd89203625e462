// Runs another program (osslsigncode, openssl, a vendor's signing command)
// and waits for it: its arguments passed as they are, without a shell; its
// standard input empty; what it writes kept, for the packer to show when
// it fails. A program that outlives its time is ended with every process
// it started.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct ProgramRun {
  bool started = false;
  bool timedOut = false;
  int exitCode = -1;   // -1 too when it was ended by a signal
  std::string output;  // its standard output and error, interleaved as written: the last kOutputKept bytes
  std::string failure;  // why it could not start
};

// A program that talks without end keeps only this much of what it said.
constexpr size_t kOutputKept = 64 << 10;
void Keep(std::string& output, const char* bytes, size_t count);

ProgramRun RunProgram(const std::vector<std::string>& arguments, std::chrono::seconds timeout);

// "osslsigncode failed (exit code 1): OUTPUT", or that it could not start,
// or ran out of time: for messages.
std::string Outcome(const ProgramRun& run, const std::string& name);

// The folder of the running packer, where its stub lies.
std::string OwnFolder();
