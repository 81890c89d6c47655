/*
 * Changes the scene's weather: the default look at start, another when a preset is chosen. A
 * choice runs as a timed sequence that passes the connectivity gate, waits, gives the controls
 * back, applies the look, waits again and frees the truck. A look is applied by walking the
 * table's rows, whose effect decides what the cell for that look changes. Some presets also make
 * changes inside the gate, ahead of the table.
 */
#include "environment/weather_selection.hpp"

#include <string>

#include "engine/access/device.hpp"
#include "engine/access/log.hpp"
#include "engine/access/render_settings.hpp"
#include "engine/parts/light.hpp"
#include "environment/connectivity_gate.hpp"
#include "frontend/level_selection.hpp"

using weather::Effect;
using weather::Look;

namespace {
// Both in seconds and run one after the other, so the truck is freed about 0.21 s after the gate
// is passed.
constexpr double kGateWait = 0.01;
constexpr double kReleaseWait = 0.2;
}  // namespace

void WeatherSelection::describe(engine::ClassBuilder<WeatherSelection>& c) {
    WC_OP(c, SelectDay);
    WC_OP(c, Selectnight);
    WC_OP(c, SelectThunder);
    WC_OP(c, SelectSnow);
    WC_OP(c, Ok);
}

void WeatherSelection::start() {
    applyLook(Look::Default);
}

void WeatherSelection::SelectDay() {
    startSequence("WaitDay", WaitDay());
}

void WeatherSelection::Selectnight() {
    startSequence("WaitNight", WaitNight());
}

void WeatherSelection::SelectThunder() {
    startSequence("WaitThunder", WaitThunder());
}

void WeatherSelection::SelectSnow() {
    startSequence("WaitSnow", WaitSnow());
}

// Ends the hold that a refused choice can leave, since a refused sequence finishes without
// releasing anything itself.
void WeatherSelection::Ok() {
    environment::undoHold(kKind);
}

engine::TimedSequence WeatherSelection::WaitDay() {
    return presetSequence(Look::Day);
}

engine::TimedSequence WeatherSelection::WaitNight() {
    return presetSequence(Look::Night);
}

engine::TimedSequence WeatherSelection::WaitThunder() {
    return presetSequence(Look::Thunder);
}

engine::TimedSequence WeatherSelection::WaitSnow() {
    return presetSequence(Look::Snow);
}

// A coroutine: `look` is taken by value so that it lives in the coroutine's frame and is still
// valid after the waits.
engine::TimedSequence WeatherSelection::presetSequence(Look look) {
    if (!environment::passConnectivityGate(kKind, [this, look] { prepare(look); })) {
        co_return;
    }
    co_await engine::wait(kGateWait);
    // The controls return before the look changes, but the truck stays held until the second wait
    // is over.
    environment::handBackControls(kKind);
    applyLook(look);
    co_await engine::wait(kReleaseWait);
    environment::releaseTruck(kKind);
}

// What a preset does inside the gate, before the advertisement. The tier is read afresh, as the
// device may report a new size.
void WeatherSelection::prepare(Look look) {
    const engine::TierSettings& tier = engine::device().tierSettings();
    switch (look) {
        case Look::Day:
            // The table is applied after this, so a Day cell for the light's colour or shadows
            // would replace what is set here.
            if (tier.brightDaylight) {
                Directionallight.get<engine::Light>()->setColor(weather::rgb(195, 195, 195));
                Directionallight.get<engine::Light>()->setShadows("soft");
            } else {
                // The colour is not touched on this path and stays as the previous look left it,
                // unless the table sets it.
                Directionallight.get<engine::Light>()->setShadows("none");
            }
            break;
        case Look::Thunder:
            wind.setActive(tier.thunderWind);
            break;
        case Look::Snow:
            roadinday.setActive(true);
            roadinnight.setActive(false);
            Road_mesh->setMaterials(road_Snow_materials);
            Road_mesh1->setMaterials(road_Snow_materials);
            Road_mesh2->setMaterials(road_Snow_materials);
            break;
        // Default is applied straight from start and does not pass the gate; Night has nothing to
        // do before the table.
        case Look::Default:
        case Look::Night:
            break;
    }
}

void WeatherSelection::applyLook(Look look) {
    for (const weather::LookRow& row : weather::lookRows()) {
        // The enum's value is the column: Night is 2 and reads cells[2]. Reordering Look means
        // reordering the cells of the rows too.
        const weather::Cell& cell = row.cells[static_cast<size_t>(look)];
        if (!std::holds_alternative<weather::NoChange>(cell)) {
            applyRow(row, cell);
        }
    }
}

// The cell must hold the type its effect reads: std::get throws std::bad_variant_access on a
// mismatch, such as a float in a Sky row. Empty cells are filtered out by applyLook.
void WeatherSelection::applyRow(const weather::LookRow& row, const weather::Cell& cell) {
    engine::RenderSettings& render = engine::renderSettings();
    switch (row.effect) {
        // `object` is a pointer to member that defaults to null, so an Object row has to name a
        // field.
        case Effect::Object:
            (this->*row.object).setActive(std::get<bool>(cell));
            break;
        case Effect::Streetlight:
            setStreetlight(std::get<bool>(cell));
            break;
        case Effect::Sky:
            // at() throws on an index past the list instead of reading beyond it.
            render.setSky(skyboxes.at(std::get<weather::SkyIndex>(cell).index));
            break;
        case Effect::LightColor:
            Directionallight.get<engine::Light>()->setColor(std::get<engine::Color>(cell));
            break;
        case Effect::LightShadows:
            Directionallight.get<engine::Light>()->setShadows(
                std::get<weather::Shadows>(cell).mode);
            break;
        case Effect::AmbientEquator:
            render.setAmbientEquator(std::get<engine::Color>(cell));
            break;
        case Effect::AmbientSky:
            render.setAmbientSky(std::get<engine::Color>(cell));
            break;
        case Effect::AmbientGround:
            render.setAmbientGround(std::get<engine::Color>(cell));
            break;
        case Effect::FogColor:
            render.setFogColor(std::get<engine::Color>(cell));
            break;
        case Effect::FogDensity:
            render.setFogDensity(std::get<float>(cell));
            break;
        case Effect::Materials:
            // Renderers and material list are both pointers to members, resolved against this
            // instance; a row naming no renderers changes nothing.
            for (weather::RendererField renderer : row.renderers) {
                (this->*renderer)->setMaterials(this->*std::get<weather::MaterialList>(cell));
            }
            break;
    }
}

// A level index past the scene's list is an authoring fault: say so and leave the lights alone.
void WeatherSelection::setStreetlight(bool on) {
    const int level = LevelSelection::Level_No;
    if (level < 0 || static_cast<size_t>(level) >= streetlights.size()) {
        engine::log().error(object().path() + ": WeatherSelection.streetlights has " +
                            std::to_string(streetlights.size()) + " entries, none for level " +
                            std::to_string(level));
        return;
    }
    // Only the current level's entry is switched; the others keep their state.
    streetlights[static_cast<size_t>(level)].setActive(on);
}
