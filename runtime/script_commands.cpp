/*
 * Builds the table that ties the built-in kinds of run-script command to the actions they take on
 * the running game. A handler gets the command, looks up the behaviour or object it names and acts
 * on it through Runtime or the engine's device and app. The three longer handlers report a bad
 * target in the log with its script line and return normally, so a failing command does not stop
 * the ones after it.
 */
#include "runtime/script_commands.hpp"

#include "engine/parts/builtin_parts.hpp"
#include "runtime/runtime.hpp"

namespace runtime {

namespace {

using Kind = ScriptCommand::Kind;

// Types must match exactly: an Int operation refuses the string "5", and a None operation refuses
// a command that carries any argument.
bool argumentFits(const engine::OperationInfo& op, const ScriptCommand& command) {
    switch (op.arg) {
        case engine::ArgKind::None:
            return !command.argument;
        case engine::ArgKind::Int:
            return command.argument && std::holds_alternative<int>(*command.argument);
        case engine::ArgKind::String:
            return command.argument && std::holds_alternative<std::string>(*command.argument);
    }
    return false;
}

// call Class.operation [ARG]: a public operation of the live behaviour of that class.
void call(Runtime& rt, const ScriptCommand& command) {
    engine::Behaviour* target = rt.findBehaviour(command.target);
    const engine::ClassInfo* info = rt.registry().find(command.target);
    const engine::OperationInfo* op =
        info != nullptr ? info->operation(command.operation) : nullptr;
    // An unregistered class, a class with no live behaviour and an unknown operation all end here,
    // before target or op is dereferenced.
    if (target == nullptr || op == nullptr) {
        rt.engine().log.error(ScriptRunner::where(command) + "no live " + command.target +
                              " with an operation " + command.operation);
        return;
    }
    if (!argumentFits(*op, command)) {
        rt.engine().log.error(ScriptRunner::where(command) + command.target + "." +
                              command.operation + " takes a different argument");
        return;
    }
    // Stays default-constructed for an operation that takes no argument; otherwise the visit below
    // assigns whichever type the command holds.
    engine::OperationArg arg;
    if (command.argument) {
        std::visit([&](const auto& v) { arg = v; }, *command.argument);
    }
    // The lambda refers to locals, so it has to run before this function returns.
    rt.guarded(*target, command.operation.c_str(), [&] { op->call(*target, arg); });
}

// type PATH "TEXT": sets an input field's text.
void type(Runtime& rt, const ScriptCommand& command) {
    engine::Object* obj = rt.find(command.target);
    auto* field = obj != nullptr ? obj->get<engine::InputField>() : nullptr;
    if (field == nullptr) {
        rt.engine().log.error(ScriptRunner::where(command) + "no input field at " + command.target);
        return;
    }
    field->setText(command.text);
}

// contact TAG: the player touches the first active object with that tag, or a new zone.
void contact(Runtime& rt, const ScriptCommand& command) {
    engine::Object* player = rt.player();
    if (player == nullptr) {
        rt.engine().log.error(ScriptRunner::where(command) + "no active object tagged " +
                              rt.config().playerTag + " to touch " + command.target);
        return;
    }
    engine::Object* zone = rt.findByTag(command.target);
    if (zone == nullptr && rt.scene() != nullptr) {
        auto made = std::make_shared<engine::Object>("zone:" + command.target);
        made->setTag(command.target);
        made->add<engine::BoxCollider>().isTrigger = true;
        // The new zone is a scene root with no parent, so the player's world position serves
        // directly as its local one.
        made->localPosition = player->position();
        zone = &rt.scenes().addSceneRoot(made);
    }
    if (zone != nullptr) {
        rt.dispatchContact(*player, *zone, true);
    }
}

}  // namespace

std::map<Kind, ScriptRunner::Handler> builtinCommands(Runtime& rt) {
    // The handlers keep references to the runtime and its engine, not copies, so both must outlive
    // the returned table.
    engine::Engine& eng = rt.engine();
    return {
        {Kind::Call, [&rt](const ScriptCommand& c) { call(rt, c); }},
        {Kind::Click, [&rt](const ScriptCommand& c) { rt.click(c.target); }},
        {Kind::Type, [&rt](const ScriptCommand& c) { type(rt, c); }},
        {Kind::Contact, [&rt](const ScriptCommand& c) { contact(rt, c); }},
        {Kind::Network, [&eng](const ScriptCommand& c) { eng.device.setNetworkReachable(c.on); }},
        {Kind::Memory, [&eng](const ScriptCommand& c) { eng.device.setMemoryMB(c.number); }},
        {Kind::Background, [&rt](const ScriptCommand&) { rt.setBackground(true); }},
        {Kind::Foreground, [&rt](const ScriptCommand&) { rt.setBackground(false); }},
        {Kind::Quit, [&eng](const ScriptCommand&) { eng.app.quit(); }},
    };
}

}  // namespace runtime
