#pragma once
// The truck paint chooser: four schemes, each a body, a door and a grill material list. A paint
// button passes the same connectivity gate as the weather presets, paints the truck 0.01 s later
// and releases it 0.2 s after that. The choice is not stored.

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/timed_sequence.hpp"
#include "engine/parts/mesh_renderer.hpp"

class ChangeTruckbodyMaterials : public engine::Behaviour {
  public:
    WC_CLASS(ChangeTruckbodyMaterials);
    static void describe(engine::ClassBuilder<ChangeTruckbodyMaterials>& c);

    WC_FIELD(std::vector<engine::Material>, truck_body);
    WC_FIELD(std::vector<engine::Material>, truck_body_1);
    WC_FIELD(std::vector<engine::Material>, truck_body_2);
    WC_FIELD(std::vector<engine::Material>, truck_body_3);
    WC_FIELD(std::vector<engine::Material>, truck_door);
    WC_FIELD(std::vector<engine::Material>, truck_door_1);
    WC_FIELD(std::vector<engine::Material>, truck_door_2);
    WC_FIELD(std::vector<engine::Material>, truck_door_3);
    WC_FIELD(std::vector<engine::Material>, truck_grill);
    WC_FIELD(std::vector<engine::Material>, truck_grill_1);
    WC_FIELD(std::vector<engine::Material>, truck_grill_2);
    WC_FIELD(std::vector<engine::Material>, truck_grill_3);
    WC_FIELD(engine::PartRef<engine::MeshRenderer>, truck_Body_Mesh);
    WC_FIELD(engine::PartRef<engine::MeshRenderer>, truck_Door_Mesh);
    WC_FIELD(engine::PartRef<engine::MeshRenderer>, truck_Door_Mesh1);
    WC_FIELD(engine::PartRef<engine::MeshRenderer>, grill_Mesh);
    WC_FIELD(engine::PartRef<engine::MeshRenderer>, grill_Mesh1);
    WC_FIELD(engine::PartRef<engine::MeshRenderer>, grill_Mesh2);

    void SelectTextures1();
    void SelectTextures2();
    void SelectTextures3();
    void SelectTextures4();

  private:
    using MaterialList = std::vector<engine::Material>;

    engine::TimedSequence WaitTex1();
    engine::TimedSequence WaitTex2();
    engine::TimedSequence WaitTex3();
    engine::TimedSequence WaitTex4();
    engine::TimedSequence paintSequence(const MaterialList& body, const MaterialList& door,
                                        const MaterialList& grill);
};
