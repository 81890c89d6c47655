#pragma once
// A level's scripted sequences, as its level file writes them on the level's root: the intro
// (its sequence's name and steps) with, for the intros that show a skip button, what the skip
// does; and the closing sequence that the level's completion plays. GamePlayVorn plays them as
// its own sequences, so a skip's stop of every controller sequence ends them and the trace names
// the controller as their owner.

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "gameplay/script_step.hpp"

class GamePlayVorn;

class LevelScript : public engine::Behaviour {
  public:
    WC_CLASS(LevelScript);

    WC_FIELD(std::string, intro);
    WC_CUSTOM_FIELD(ScriptSteps, introSteps, bindIntroSteps);
    WC_CUSTOM_FIELD(ScriptSteps, skipSteps, bindSkipSteps);
    WC_FIELD(std::string, completion);
    WC_CUSTOM_FIELD(ScriptSteps, completionSteps, bindCompletionSteps);

    // Seconds from the intro's start to its last step, when the start button shows.
    double introLength() const { return introSteps.length(); }

    void startIntro(GamePlayVorn& game) const;
    // The skip's effects, all at once; stopping the intro is the caller's.
    void skipIntro(GamePlayVorn& game) const;
    void startCompletion(GamePlayVorn& game) const;

  private:
    void bindIntroSteps(engine::FieldSource& src) { introSteps.bind(src, true); }
    void bindSkipSteps(engine::FieldSource& src) { skipSteps.bind(src, false); }
    void bindCompletionSteps(engine::FieldSource& src) { completionSteps.bind(src, true); }
};
