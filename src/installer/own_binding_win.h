// This program's own binding block (see pack/binding.h).
#pragma once

#include "pack/binding.h"

// What the packer wrote into this copy of the program; BindingKind::None
// as built.
Binding OwnBinding();
