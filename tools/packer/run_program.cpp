/*
 * The parts of running a program that both platforms share: keeping a bounded tail of its output,
 * and the message about how it ended.
 */
#include "run_program.h"

void Keep(std::string& output, const char* bytes, size_t count) {
  output.append(bytes, count);
  // Trims only past twice the limit, back to the last kOutputKept bytes, so the erase runs once
  // per 64 KiB appended, not on every append.
  if (output.size() > 2 * kOutputKept) output.erase(0, output.size() - kOutputKept);
}

std::string Outcome(const ProgramRun& run, const std::string& name) {
  std::string text;
  if (!run.started) {
    text = name + " could not be started: " + run.failure;
  } else if (run.timedOut) {
    text = name + " did not finish in time and was ended, with every process it started";
  } else {
    text = name + " failed (" + (run.exitCode < 0 ? std::string("ended by a signal") :
                                                     "exit code " + std::to_string(run.exitCode)) + ")";
  }
  std::string output = run.output;
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  if (!output.empty()) text += "; it said:\n" + output;
  return text;
}
