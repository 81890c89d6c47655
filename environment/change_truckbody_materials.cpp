/*
 * Runs a paint choice as a timed sequence: a button's method picks one scheme's three lists, and
 * the shared coroutine passes the gate, waits, paints six meshes and releases the truck. The door
 * list goes to two meshes and the grill list to three.
 */
#include "environment/change_truckbody_materials.hpp"

#include "environment/connectivity_gate.hpp"

namespace {
constexpr double kGateWait = 0.01;
constexpr double kReleaseWait = 0.2;
}  // namespace

void ChangeTruckbodyMaterials::describe(engine::ClassBuilder<ChangeTruckbodyMaterials>& c) {
    WC_OP(c, SelectTextures1);
    WC_OP(c, SelectTextures2);
    WC_OP(c, SelectTextures3);
    WC_OP(c, SelectTextures4);
}

void ChangeTruckbodyMaterials::SelectTextures1() {
    startSequence("WaitTex1", WaitTex1());
}

void ChangeTruckbodyMaterials::SelectTextures2() {
    startSequence("WaitTex2", WaitTex2());
}

void ChangeTruckbodyMaterials::SelectTextures3() {
    startSequence("WaitTex3", WaitTex3());
}

void ChangeTruckbodyMaterials::SelectTextures4() {
    startSequence("WaitTex4", WaitTex4());
}

engine::TimedSequence ChangeTruckbodyMaterials::WaitTex1() {
    return paintSequence(truck_body, truck_door, truck_grill);
}

engine::TimedSequence ChangeTruckbodyMaterials::WaitTex2() {
    return paintSequence(truck_body_1, truck_door_1, truck_grill_1);
}

engine::TimedSequence ChangeTruckbodyMaterials::WaitTex3() {
    return paintSequence(truck_body_2, truck_door_2, truck_grill_2);
}

engine::TimedSequence ChangeTruckbodyMaterials::WaitTex4() {
    return paintSequence(truck_body_3, truck_door_3, truck_grill_3);
}

// The lists are this behaviour's own fields, which outlive every sequence it owns.
engine::TimedSequence ChangeTruckbodyMaterials::paintSequence(const MaterialList& body,
                                                              const MaterialList& door,
                                                              const MaterialList& grill) {
    // A refusal ends the sequence before any paint changes. When the device is offline, the hold
    // taken by the gate stays in place, because the two calls below that would end it are not
    // reached.
    if (!environment::passConnectivityGate(kKind, [] {})) {
        co_return;
    }
    co_await engine::wait(kGateWait);
    // Has to come before releaseTruck, which lowers the pending count: with one hold the count is
    // still 1 here, whereas at 0 the controls would not be restored.
    environment::handBackControls(kKind);
    truck_Body_Mesh->setMaterials(body);
    truck_Door_Mesh->setMaterials(door);
    truck_Door_Mesh1->setMaterials(door);
    grill_Mesh->setMaterials(grill);
    grill_Mesh1->setMaterials(grill);
    grill_Mesh2->setMaterials(grill);
    // Waits add up from due time to due time, so the release is due 0.01 + 0.2 = 0.21 s after the
    // gate.
    co_await engine::wait(kReleaseWait);
    environment::releaseTruck(kKind);
}
