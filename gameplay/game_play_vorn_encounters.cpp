// GamePlayVorn: the four wildlife encounters on the road.
#include "gameplay/game_play_vorn.hpp"

void GamePlayVorn::Lepord_Triger() {}
void GamePlayVorn::Crocdile_Triger() {}
void GamePlayVorn::Elephant_Triger() {}
void GamePlayVorn::Zebras_Triger() {}
