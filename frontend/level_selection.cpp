#include "frontend/level_selection.hpp"

int LevelSelection::Level_No = 0;
