// GamePlayVorn: the ten level intros and the skips of intros 1 to 4.
#include "gameplay/game_play_vorn.hpp"

void GamePlayVorn::Skip_Button() {}
void GamePlayVorn::Skip_Button2() {}
void GamePlayVorn::Skip_Button3() {}
void GamePlayVorn::Skip_Button4() {}
