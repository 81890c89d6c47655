/*
 * Turns one line of level-file text into a checked step and later carries that step out on the
 * gameplay controller. Parsing splits the text at its first space, finds the operation in kOps,
 * and lets the operation's Takes value choose how the rest is read. A target is stored as a row
 * number in one of two name tables, so a step holds no pointer to a controller; applying it calls
 * that row's accessor on the GamePlayVorn passed in. ScriptSteps collects the accepted steps while
 * binding, then runs them either as a coroutine that sleeps at each wait or all at once.
 */
#include "gameplay/script_step.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/parts/animator.hpp"
#include "engine/parts/audio_source.hpp"
#include "engine/parts/rigid_body.hpp"
#include "engine/parts/waypoint_follower.hpp"
#include "gameplay/game_play_vorn.hpp"

namespace {

// The fields of GamePlayVorn a step may name: objects (a list's size is its declared one,
// which the loader guarantees the scene binds) and audio sources.
struct ObjectField {
    std::string_view name;
    size_t size;  // 0: a single reference
    // A plain function pointer is enough because the member is fixed by a template argument and
    // the lambdas capture nothing. The index is ignored for a single reference.
    engine::SceneRef (*at)(GamePlayVorn&, size_t);
};
struct AudioField {
    std::string_view name;
    engine::PartRef<engine::AudioSource>& (*at)(GamePlayVorn&);
};

template <auto List>
ObjectField listField(std::string_view name) {
    using Type = std::remove_cvref_t<decltype(std::declval<GamePlayVorn&>().*List)>;
    return {name, Type::kMinSize,
            [](GamePlayVorn& g, size_t i) -> engine::SceneRef { return (g.*List)[i]; }};
}
template <auto Single>
ObjectField objectField(std::string_view name) {
    return {name, 0, [](GamePlayVorn& g, size_t) -> engine::SceneRef { return g.*Single; }};
}
template <auto Source>
AudioField audioField(std::string_view name) {
    return {name,
            [](GamePlayVorn& g) -> engine::PartRef<engine::AudioSource>& { return g.*Source; }};
}

// Each field under its own name.
#define WC_STEP_LIST(f) listField<&GamePlayVorn::f>(#f)
#define WC_STEP_OBJECT(f) objectField<&GamePlayVorn::f>(#f)
#define WC_STEP_AUDIO(f) audioField<&GamePlayVorn::f>(#f)

// A step keeps the row number, which parsing finds and apply() uses again, so both must see the
// same table. The first row is written out because plyrVorn is reached through ref() and is not
// itself a SceneRef.
const std::array kObjectFields{
    ObjectField{"plyrVorn", 0, [](GamePlayVorn& g, size_t) { return g.plyrVorn.ref(); }},
    WC_STEP_LIST(LevelsVn),
    WC_STEP_LIST(PlayerStartPostion),
    WC_STEP_LIST(Hide_Drop_Point),
    WC_STEP_LIST(Goats),
    WC_STEP_LIST(Man),
    WC_STEP_LIST(Instruction_Pannel),
    WC_STEP_LIST(Timelines),
    WC_STEP_LIST(camerasanim),
    WC_STEP_LIST(gates),
    WC_STEP_LIST(endscene),
    WC_STEP_LIST(objects),
    WC_STEP_LIST(skipbtnz),
    WC_STEP_LIST(dialogbox),
    WC_STEP_LIST(traffic),
    WC_STEP_OBJECT(DriveCamera),
    WC_STEP_OBJECT(ManL8),
    WC_STEP_OBJECT(DriveControls),
    WC_STEP_OBJECT(FailPanel),
    WC_STEP_OBJECT(Bear),
    WC_STEP_OBJECT(BearA),
    WC_STEP_OBJECT(Complete_Pannel),
    WC_STEP_OBJECT(WoodinPlayer),
    WC_STEP_OBJECT(StartBtn),
    WC_STEP_OBJECT(Elephant_in_Cage),
    WC_STEP_OBJECT(Elephan_in_player),
    WC_STEP_OBJECT(Elephant_mover),
    WC_STEP_OBJECT(Zaibra_in_cage),
    WC_STEP_OBJECT(Zaibra_in_Player),
    WC_STEP_OBJECT(Zaiber_move),
    WC_STEP_OBJECT(musiconbtn),
    WC_STEP_OBJECT(loadingpnl),
    WC_STEP_OBJECT(pausepnl),
    WC_STEP_OBJECT(blkpnlanim),
    WC_STEP_OBJECT(playerbackdoor),
    WC_STEP_OBJECT(wifipnl),
    WC_STEP_OBJECT(Black_Pannel),
    WC_STEP_OBJECT(Beer_in_Cage),
    WC_STEP_OBJECT(Beer_in_Player),
    WC_STEP_OBJECT(Beer_Move),
    WC_STEP_OBJECT(Sheep_Still),
    WC_STEP_OBJECT(Sheep_in_player),
    WC_STEP_OBJECT(Sheep_Mover),
    WC_STEP_OBJECT(Camel_Still),
    WC_STEP_OBJECT(Camel_Move),
    WC_STEP_OBJECT(Camel_Player),
    WC_STEP_OBJECT(Crocdile_one),
    WC_STEP_OBJECT(Crocdile_two),
    WC_STEP_OBJECT(Cow_in_Player),
    WC_STEP_OBJECT(Cow_Walk),
    WC_STEP_OBJECT(Cowhide),
    WC_STEP_OBJECT(Cage_in_Player),
    WC_STEP_OBJECT(Deer_in_Player),
    WC_STEP_OBJECT(Deer_Still),
    WC_STEP_OBJECT(Deer_Move),
    WC_STEP_OBJECT(victorypnnl),
    WC_STEP_OBJECT(manalong_elephant),
};
// Rows here are numbered separately from the object rows, so the same field value means different
// things for different operations. Only the step's op tells which table to use.
const std::array kAudioFields{
    WC_STEP_AUDIO(Goat_Sound),  WC_STEP_AUDIO(Seat_Belt),       WC_STEP_AUDIO(Cow_Sound),
    WC_STEP_AUDIO(Crow_Sound),  WC_STEP_AUDIO(Game_Play_Sound), WC_STEP_AUDIO(MainMenuSound),
    WC_STEP_AUDIO(Sheep_Sound), WC_STEP_AUDIO(radio),
};

#undef WC_STEP_LIST
#undef WC_STEP_OBJECT
#undef WC_STEP_AUDIO

using Op = ScriptStep::Op;
enum class Takes { Seconds, Object, Audio, AudioAndVolume, Nothing };
struct OpForm {
    std::string_view name;
    Op op;
    Takes takes;
};
// The Takes column must agree with the table that apply() reads for the same op: an object
// operation marked Audio would store an audio row and then index kObjectFields with it.
constexpr std::array<OpForm, 12> kOps{{{"wait", Op::Wait, Takes::Seconds},
                                       {"on", Op::On, Takes::Object},
                                       {"off", Op::Off, Takes::Object},
                                       {"walk", Op::Walk, Takes::Object},
                                       {"animate", Op::Animate, Takes::Object},
                                       {"place", Op::Place, Takes::Object},
                                       {"kinematic", Op::Kinematic, Takes::Object},
                                       {"play", Op::Play, Takes::Audio},
                                       {"pause", Op::Pause, Takes::Audio},
                                       {"stop", Op::Stop, Takes::Audio},
                                       {"volume", Op::Volume, Takes::AudioAndVolume},
                                       {"reward", Op::Reward, Takes::Nothing}}};

constexpr const char* kStepForm =
    "a step \"OP TARGET\": wait SECONDS; on, off, walk, animate, place or kinematic an object "
    "field of GamePlayVorn (\"objects[15]\", \"StartBtn\"); play, pause or stop one of its audio "
    "fields; volume AUDIO LEVEL; reward";

template <class Number>
bool parseNumber(std::string_view text, Number& out) {
    const char* end = text.data() + text.size();
    // from_chars stops at the first character it cannot use, so success also requires that it
    // reached the end: "2.5" passes, while "2.5s" stops at the s and fails. It skips no leading
    // space and takes no plus sign, so a wait with two spaces before its number is refused.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// "name" or "name[i]", with i a decimal index below the list's size.
bool parseObjectTarget(std::string_view text, ScriptStep& step, std::string& why) {
    const size_t open = text.find('[');
    const std::string_view name = text.substr(0, open);
    for (size_t row = 0; row < kObjectFields.size(); ++row) {
        const ObjectField& field = kObjectFields[row];
        if (field.name != name) {
            continue;
        }
        step.field = row;
        if (field.size == 0) {
            if (open == std::string_view::npos) {
                return true;
            }
            why = std::string(name) + ", a single object, without an index";
            return false;
        }
        const bool closed = open != std::string_view::npos && text.back() == ']';
        // For "objects[15]" the bracket is at 7 and the length is 11, so the digits are the 11 - 7
        // - 2 = 2 characters from position 8. The closed test must come first: it guarantees a
        // final bracket after the opening one, which keeps the subtraction from wrapping below
        // zero.
        if (!closed || !parseNumber(text.substr(open + 1, text.size() - open - 2), step.index) ||
            step.index >= field.size) {
            why = std::string(name) + "[i] with i from 0 to " + std::to_string(field.size - 1);
            return false;
        }
        return true;
    }
    why = "an object field of GamePlayVorn, not \"" + std::string(name) + "\"";
    return false;
}

bool parseAudioTarget(std::string_view text, ScriptStep& step, std::string& why) {
    for (size_t row = 0; row < kAudioFields.size(); ++row) {
        if (kAudioFields[row].name == text) {
            step.field = row;
            return true;
        }
    }
    why = "an audio field of GamePlayVorn, not \"" + std::string(text) + "\"";
    return false;
}

bool parseArguments(Takes takes, std::string_view args, ScriptStep& step, std::string& why) {
    switch (takes) {
        case Takes::Nothing:
            // Set ahead of the test, so it is filled even when the step is accepted; the text in
            // why has meaning only when parsing fails.
            why = kStepForm;
            return args.empty();
        case Takes::Seconds:
            // from_chars also reads words such as inf and nan, which the finite check turns away
            // before they could reach a timer or the summed length.
            if (!parseNumber(args, step.seconds) || !std::isfinite(step.seconds) ||
                step.seconds < 0) {
                why = "wait SECONDS, a number of seconds of 0 or more";
                return false;
            }
            return true;
        case Takes::Object:
            return parseObjectTarget(args, step, why);
        case Takes::Audio:
            return parseAudioTarget(args, step, why);
        case Takes::AudioAndVolume: {
            const size_t space = args.find(' ');
            // The negated comparison also refuses nan, since every ordered comparison with nan is
            // false; a plain test for a level below 0 would let it through.
            if (space == std::string_view::npos ||
                !parseNumber(args.substr(space + 1), step.volume) || !(step.volume >= 0) ||
                step.volume > 1) {
                why = "volume AUDIO LEVEL, a level from 0 to 1";
                return false;
            }
            return parseAudioTarget(args.substr(0, space), step, why);
        }
    }
    return false;
}

}  // namespace

std::optional<ScriptStep> ScriptStep::parse(const std::string& text, std::string& why) {
    const size_t space = text.find(' ');
    const std::string_view opName = std::string_view(text).substr(0, space);
    const std::string_view args =
        space == std::string::npos ? std::string_view{} : std::string_view(text).substr(space + 1);
    for (const OpForm& form : kOps) {
        if (form.name != opName) {
            continue;
        }
        ScriptStep step;
        step.op = form.op;
        // An operation that needs a target but has none gets the general form, not the message of
        // its own argument kind. A bare "reward" passes on to the empty check.
        if (form.takes != Takes::Nothing && args.empty()) {
            why = kStepForm;
            return std::nullopt;
        }
        if (!parseArguments(form.takes, args, step, why)) {
            return std::nullopt;
        }
        return step;
    }
    why = kStepForm;
    return std::nullopt;
}

// Relies on parse() having checked the row and index, as neither is checked again here. A step
// filled in by hand must pair its op with a row of the right table.
void ScriptStep::apply(GamePlayVorn& game) const {
    switch (op) {
        case Op::Wait:
            break;
        case Op::On:
        case Op::Off:
            kObjectFields[field].at(game, index).setActive(op == Op::On);
            break;
        case Op::Walk: {
            const engine::SceneRef walker = kObjectFields[field].at(game, index);
            walker.get<engine::Animator>()->setEnabled(true);
            walker.get<engine::WaypointFollower>()->setEnabled(true);
            break;
        }
        case Op::Animate:
            kObjectFields[field].at(game, index).get<engine::Animator>()->setEnabled(true);
            break;
        case Op::Place: {
            // Read the marker first: the truck's trace lines must carry the truck's label.
            const engine::SceneRef marker = kObjectFields[field].at(game, index);
            // Both values are copied out before the truck moves, so a marker placed under the
            // truck in the scene would not shift between the two reads.
            const engine::Vec3 position = marker->position();
            const engine::Quat rotation = marker->rotation();
            const engine::SceneRef truck = game.plyrVorn.ref();
            truck->setPosition(position);
            truck->setRotation(rotation);
            break;
        }
        case Op::Kinematic:
            kObjectFields[field].at(game, index).get<engine::RigidBody>()->setKinematic(true);
            break;
        case Op::Play:
            kAudioFields[field].at(game)->play();
            break;
        case Op::Pause:
            kAudioFields[field].at(game)->pause();
            break;
        case Op::Stop:
            kAudioFields[field].at(game)->stop();
            break;
        case Op::Volume:
            // The first audio source of the object carrying the named source.
            kAudioFields[field].at(game).ref().get<engine::AudioSource>()->setVolume(volume);
            break;
        case Op::Reward:
            game.CompletePannel();
            break;
    }
}

void ScriptSteps::bind(engine::FieldSource& src, bool waitsAllowed) {
    src.bindEach([&](engine::FieldSource& entry) {
        std::string text;
        entry.bind(text);
        std::string why;
        std::optional<ScriptStep> step = ScriptStep::parse(text, why);
        // A wait in such a list would be passed over silently, since apply() does nothing for it,
        // so it is refused while loading, when the entry can still be named.
        if (step && step->isWait() && !waitsAllowed) {
            step.reset();
            why = "a step that does not wait (a skip is applied at once)";
        }
        if (!step) {
            entry.reject(why);
            return;
        }
        // Steps are appended, so a rejected entry leaves no gap and the accepted ones keep their
        // written order.
        m_steps.push_back(*step);
    });
}

double ScriptSteps::length() const {
    double seconds = 0;
    for (const ScriptStep& step : m_steps) {
        // Only a wait sets seconds and the others keep 0, so the op needs no test: wait 2, on,
        // wait 1.5 adds up to 3.5.
        seconds += step.seconds;
    }
    return seconds;
}

namespace {

// Takes its own copy of the steps: the sequence may outlive the part that holds the list.
engine::TimedSequence playSteps(std::vector<ScriptStep> steps, GamePlayVorn& game) {
    // The copy lives in the coroutine frame as a by-value parameter. The controller is held by
    // reference only, so it must outlive the sequence.
    for (const ScriptStep& step : steps) {
        if (step.isWait()) {
            co_await engine::wait(step.seconds);
        } else {
            step.apply(game);
        }
    }
}

}  // namespace

engine::TimedSequence ScriptSteps::play(GamePlayVorn& game) const {
    return playSteps(m_steps, game);
}

void ScriptSteps::applyAll(GamePlayVorn& game) const {
    for (const ScriptStep& step : m_steps) {
        step.apply(game);
    }
}
