// Whether a stored name may be written below a target folder. An archive
// is input from outside: a name must never reach beyond the folder it is
// installed into, nor name something that is not a plain file there.
#pragma once

#include <string_view>

// False for names that are empty, absolute or rooted (drive, '\', '/',
// UNC), that hold a colon (drives, alternate data streams), a '..' step,
// an empty component, a component ending in '.' or ' ' (Windows strips
// those), a character Windows forbids in names, or a reserved device name
// (CON, NUL, COM1, LPT¹... with or without an extension, in any case).
bool IsSafeEntryName(std::string_view name);
