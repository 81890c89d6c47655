#pragma once
// The gameplay scene's weather and time of day: applies the default look when the scene starts
// and, on a preset button, passes the connectivity gate (truck held, controls hidden, sound
// muted, a full-screen ad requested), applies the preset's look 0.01 s later and releases the
// truck 0.2 s after that. The looks themselves are the table in weather_looks.cpp.

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/scene_ref.hpp"
#include "engine/core/timed_sequence.hpp"
#include "engine/parts/mesh_renderer.hpp"
#include "environment/weather_looks.hpp"

class WeatherSelection : public engine::Behaviour {
  public:
    WC_CLASS(WeatherSelection);
    static void describe(engine::ClassBuilder<WeatherSelection>& c);

    static constexpr size_t kSkyboxCount = 4;

    WC_FIELD(engine::SceneRef, Directionallight);
    WC_FIELD(engine::SceneRef, wind);
    WC_FIELD(engine::SceneRef, snow);
    WC_FIELD(engine::SceneRef, headlights);
    WC_FIELD(engine::SceneRef, EnvobjectsinDay);
    WC_FIELD(engine::SceneRef, EnvobjectsinSnow);
    WC_FIELD(engine::SceneRef, roadinnight);
    WC_FIELD(engine::SceneRef, roadinday);
    // One per level, indexed by LevelSelection::Level_No.
    WC_FIELD(std::vector<engine::SceneRef>, streetlights);
    // 0 day, 1 night, 2 thunder and default, 3 snow.
    WC_MIN_SIZE_FIELD(std::vector<engine::Material>, skyboxes, kSkyboxCount);
    WC_FIELD(std::vector<engine::Material>, terrian_Default_materials);
    WC_FIELD(std::vector<engine::Material>, terrian_Snow_materials);
    WC_FIELD(std::vector<engine::Material>, terrian_Night_materials);
    WC_FIELD(std::vector<engine::Material>, road_Default_materials);
    WC_FIELD(std::vector<engine::Material>, road_Snow_materials);
    WC_FIELD(std::vector<engine::Material>, road_Night_materials);
    WC_FIELD(std::vector<engine::Material>, water_day);
    WC_FIELD(std::vector<engine::Material>, water_night);
    WC_FIELD(engine::PartRef<engine::MeshRenderer>, terrian_mesh);
    WC_FIELD(engine::PartRef<engine::MeshRenderer>, Road_mesh);
    WC_FIELD(engine::PartRef<engine::MeshRenderer>, Water_mesh);
    WC_FIELD(engine::PartRef<engine::MeshRenderer>, Road_mesh1);
    WC_FIELD(engine::PartRef<engine::MeshRenderer>, Road_mesh2);

    void start() override;

    void SelectDay();
    void Selectnight();
    void SelectThunder();
    void SelectSnow();
    void Ok();

  private:
    engine::TimedSequence WaitDay();
    engine::TimedSequence WaitNight();
    engine::TimedSequence WaitThunder();
    engine::TimedSequence WaitSnow();
    engine::TimedSequence presetSequence(weather::Look look);

    void prepare(weather::Look look);
    void applyLook(weather::Look look);
    void applyRow(const weather::LookRow& row, const weather::Cell& cell);
    void setStreetlight(bool on);
};
