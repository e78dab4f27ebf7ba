// A fingerprint of every rules variable, field by field (padding and the key
// table's address left out), so that two runs of the rules can be compared.
// Every record is taken apart by a structured binding, so a field added to
// GameWorld or to a record in it does not build until the digest covers it.
#pragma once

#include <cstdint>

#include "game/game_world.h"

std::uint64_t DigestOf(const GameWorld& world);
