// How the program is put together, shared by its entry point and by the
// program benchmarks, so that both run the same game.
#pragma once

// Points the rules' call-outs at graphics and sound.
void ConnectSubsystems();
