#include "frontend/level_selection.hpp"

int LevelSelection::Level_No = 0;

void LevelSelection::describe(engine::ClassBuilder<LevelSelection>& /*c*/) {}
