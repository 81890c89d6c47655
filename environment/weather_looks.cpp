/*
 * Builds the table that spells out each look as concrete scene changes. Rows name their targets
 * and material lists through pointers to members of `WeatherSelection`, so the table holds no
 * scene objects and is resolved against an instance only when a look is applied. `lookRows` hands
 * out one shared, constant copy. The type held in a cell has to be the one its row's effect reads.
 */
#include "environment/weather_looks.hpp"

#include "environment/weather_selection.hpp"

namespace weather {

namespace {

using WS = WeatherSelection;
constexpr NoChange kSame{};
// Wrapped in a type of its own because `Cell` has no alternative for a bare string.
constexpr Shadows kNone{"none"};

// Columns: Default (start-up), Day, Night, Thunder, Snow.
std::vector<LookRow> buildRows() {
    // One grey shared by Default, Thunder and Snow in the three ambient rows.
    const engine::Color ambient = rgb(200, 200, 200);
    // A cell is picked by the numeric value of `Look`, so the columns must keep the enum's order:
    // Night is 2 and takes the third cell, which in the sky row is skybox 1. Day's light rows,
    // Thunder's wind and Snow's road rows are `kSame` because `WeatherSelection::prepare` deals
    // with those before the table is applied; filling them in here would override it.
    return {
        {Effect::Object, &WS::wind, {}, {kSame, kSame, false, kSame, kSame}},
        {Effect::Object, &WS::snow, {}, {kSame, false, false, false, true}},
        {Effect::Object, &WS::wind, {}, {true, false, kSame, kSame, false}},
        {Effect::Object, &WS::headlights, {}, {kSame, false, true, false, false}},
        {Effect::Streetlight, nullptr, {}, {kSame, false, true, false, false}},
        {Effect::Sky,
         nullptr,
         {},
         {SkyIndex{2}, SkyIndex{0}, SkyIndex{1}, SkyIndex{2}, SkyIndex{3}}},
        {Effect::LightColor,
         nullptr,
         {},
         {rgb(231, 231, 231), kSame, rgb(197, 197, 197), rgb(231, 231, 231), rgb(205, 205, 205)}},
        {Effect::LightShadows, nullptr, {}, {kNone, kSame, kNone, kNone, kNone}},
        {Effect::AmbientEquator,
         nullptr,
         {},
         {ambient, rgb(195, 195, 195), rgb(70, 70, 70), ambient, ambient}},
        {Effect::AmbientSky,
         nullptr,
         {},
         {ambient, rgb(195, 195, 195), rgb(65, 65, 65), ambient, ambient}},
        {Effect::AmbientGround,
         nullptr,
         {},
         {ambient, rgb(219, 219, 219), rgb(142, 142, 142), ambient, ambient}},
        {Effect::FogColor,
         nullptr,
         {},
         {rgb(152, 152, 152), rgb(188, 188, 188), rgb(65, 65, 65), rgb(152, 152, 152),
          rgb(135, 135, 135)}},
        {Effect::FogDensity, nullptr, {}, {0.005f, 0.003f, 0.003f, 0.005f, 0.006f}},
        {Effect::Materials,
         nullptr,
         {&WS::terrian_mesh},
         {&WS::terrian_Default_materials, &WS::terrian_Default_materials,
          &WS::terrian_Night_materials, &WS::terrian_Default_materials,
          &WS::terrian_Snow_materials}},
        {Effect::Materials,
         nullptr,
         {&WS::Road_mesh},
         {&WS::road_Default_materials, &WS::road_Default_materials, &WS::road_Night_materials,
          &WS::road_Default_materials, kSame}},
        {Effect::Materials,
         nullptr,
         {&WS::Road_mesh1, &WS::Road_mesh2},
         {&WS::road_Default_materials, &WS::road_Default_materials, &WS::road_Default_materials,
          &WS::road_Default_materials, kSame}},
        {Effect::Materials,
         nullptr,
         {&WS::Water_mesh},
         {&WS::water_day, &WS::water_day, &WS::water_night, &WS::water_day, &WS::water_day}},
        {Effect::Object, &WS::EnvobjectsinDay, {}, {true, true, true, true, false}},
        {Effect::Object, &WS::EnvobjectsinSnow, {}, {false, false, false, false, true}},
        {Effect::Object, &WS::roadinday, {}, {true, true, false, true, kSame}},
        {Effect::Object, &WS::roadinnight, {}, {false, false, true, false, kSame}},
    };
}

}  // namespace

const std::vector<LookRow>& lookRows() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<LookRow> rows = buildRows();
    return rows;
}

const char* lookName(Look look) {
    switch (look) {
        case Look::Default:
            return "Default";
        case Look::Day:
            return "Day";
        case Look::Night:
            return "Night";
        case Look::Thunder:
            return "Thunder";
        case Look::Snow:
            return "Snow";
    }
    // Reached only by a value outside the enum. With no `default` case, a compiler can warn when a
    // new look lacks a name.
    return "?";
}

}  // namespace weather
