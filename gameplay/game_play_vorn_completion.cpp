// GamePlayVorn: level completion and the reward.
#include "gameplay/game_play_vorn.hpp"

void GamePlayVorn::DropLevel1() {}
void GamePlayVorn::Complete_L2() {}
void GamePlayVorn::Complete_L3() {}
void GamePlayVorn::Complete_L4() {}
void GamePlayVorn::Complete_L5() {}
void GamePlayVorn::Complete_L6() {}
void GamePlayVorn::Complete_L7() {}
void GamePlayVorn::Complete_L8() {}
void GamePlayVorn::Complete_L9() {}
void GamePlayVorn::Complete_L10() {}
void GamePlayVorn::CompletePannel() {}
