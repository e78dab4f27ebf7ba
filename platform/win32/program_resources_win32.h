// The resource numbers the programs' resource script and the window layer
// share. Plain defines: the resource compiler reads this file too.
#pragma once

// The program's icon, every side in one group; Explorer shows the lowest
// numbered icon of a program as its own.
#define GYRE_PROGRAM_ICON 1
