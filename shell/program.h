// How the program is put together, shared by its entry point and by the
// program benchmarks, so that both run the same game.
#pragma once

#include "shell/game_window.h"

// Points the rules' call-outs at graphics and sound.
void ConnectSubsystems();

// The program opened as its entry point opens it, up to its first cycle
// begun, for the program benchmarks: the call-outs connected, the game's
// window prepared (PrepareGameWindow) and its first window made with
// start-up run over it (BeginCycle). False when any of them fails.
bool OpenProgram(GameWindowRecords* records);
