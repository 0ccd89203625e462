// Named items: content asked for by a file-like name, taken from the open
// archive when it holds an entry of that name, else from a file on disk
// beside the data file (the archive state's base directory).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "pack/memory_stream.h"
#include "pack/string_list.h"

// A memory stream filled with one named item, positioned at 0.
class TPack : public MemoryStream {
 public:
  explicit TPack(std::string_view name);
};

// Fills `destination` with the item. An item found nowhere is reported
// with a notice and leaves the destination as it was; a disk file that
// cannot be opened fails with "Cannot open file %s".
void LoadNamedItem(MemoryStream& destination, std::string_view name);
std::unique_ptr<TPack> OpenNamedItem(std::string_view name);
// The item as text lines; empty when the item is found nowhere.
StringList LoadTextItem(std::string_view name);

// The disk path at which an item is looked for: relative names below the
// base directory, with '/' read as '\' and every "..\" one step up.
std::string ResolveItemPath(std::string_view name, std::string_view baseDirectory);
// An absolute name with as many leading characters dropped as the base
// directory has: the name is taken to lie below it, unchecked.
std::string StripBasePrefix(std::string_view name, std::string_view baseDirectory);
