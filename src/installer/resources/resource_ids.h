// Shared by the resource script and the code.
#pragma once

#define IDI_SETUP 1
#define IDB_HEADER 100
