// The C++ runtime reports misuse of its containers (a string grown past
// its maximum, an out-of-range index, an empty std::function called)
// through these functions. Its own versions throw std::logic_error and
// friends, whose texts live in the runtime's copy-on-write string: 30 KiB
// of Setup.exe for failures that never happen. Here they are the
// program's own Failure, which ends the user action with an error box as
// theirs would. The linker takes these in place of the runtime's; should a
// part of the runtime need another function of that family, the link
// fails on a duplicate symbol instead of growing silently.
#include <new>

#include "platform/failure.h"

namespace std {

void __throw_bad_alloc() { throw std::bad_alloc(); }
void __throw_bad_array_new_length() { throw std::bad_alloc(); }
void __throw_bad_function_call() { throw Failure("bad function call"); }
void __throw_length_error(const char* what) { throw Failure(what); }
void __throw_logic_error(const char* what) { throw Failure(what); }

// The text stays unformatted: formatting it would bring the C runtime's
// printf, 23 KiB, for a failure that never happens.
void __throw_out_of_range_fmt(const char* format, ...) { throw Failure(format); }

}  // namespace std
