/*
 * Holds the rules' shared state; zeroed, it reads as Playing with null keys.
 */
#include "game/game_world.h"

GameWorld gameWorld;
