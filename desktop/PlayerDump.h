// The player's state as one JSON object, for scripted play's "dump" and for
// whoever needs to see a save at a glance.
#pragma once

#include <string>

std::string dumpPlayerState();
