// Shared by the resource script and the code.
#pragma once

#define IDI_SETUP 1
#define IDB_HEADER 100
// The language chosen by packer dist --language: its tag, or "auto" (RCDATA).
#define IDR_LANGUAGE 200
