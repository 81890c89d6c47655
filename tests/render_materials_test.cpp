// The material library and the shapes it colours: the game's materials all read cleanly, a
// bad entry is reported at its place, and every primitive is a closed, outward-facing mesh
// within the unit cube.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "render/scene/material_library.hpp"
#include "render/scene/primitive_mesh.hpp"
#include "render/scene/texture_synth.hpp"

namespace {

using nlohmann::json;
using render::MaterialLibrary;

TEST(MaterialLibrary, TheGamesMaterialsAllReadCleanly) {
    std::vector<std::string> problems;
    // The full path opens the file from whatever directory the test runs in, while the short
    // second argument is the name that problem messages carry.
    auto lib = MaterialLibrary::load(
        std::filesystem::path(WILDCARGO_SOURCE_DIR) / "content/materials.json",
        "content/materials.json", problems);
    // Each problem becomes a failure of its own, so one run lists them all instead of stopping at
    // the first.
    for (const auto& p : problems) {
        ADD_FAILURE() << p;
    }
    ASSERT_TRUE(lib.contains("sky_day"));
    EXPECT_TRUE(lib.find("sky_day").isSky);
    EXPECT_TRUE(lib.find("sky_night").sky.stars > 0) << "the night sky has stars";
}

TEST(MaterialLibrary, ReportsEachBadValueAtItsPlace) {
    struct Case {
        json entry;
        const char* problem;
    };
    // Each entry holds a single fault, so exactly one problem is due: two channels instead of
    // three, a channel above 1, a last digit that is not hexadecimal, a tiling of zero on one
    // axis. An entry that is not an object is reported at the material itself, with no key after
    // its name.
    const Case cases[] = {
        {{{"color", {1, 0}}}, "f.json#/materials/m/color: expected a colour"},
        {{{"color", {2, 0, 0}}}, "f.json#/materials/m/color: expected a colour"},
        {{{"color", "#12345g"}}, "f.json#/materials/m/color: expected a colour"},
        {{{"texture", "marble"}}, "f.json#/materials/m/texture: expected one of none, sky"},
        {{{"tiling", {1, 0}}}, "f.json#/materials/m/tiling: expected a positive number"},
        {{{"emission", -1}}, "f.json#/materials/m/emission: expected a number from 0 to 4"},
        {{{"shine", 1}}, "f.json#/materials/m/shine: expected a known key"},
        {json::array(), "f.json#/materials/m: expected an object"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        auto lib = MaterialLibrary::parse({{"materials", {{"m", c.entry}}}}, "f.json", problems);
        ASSERT_EQ(problems.size(), 1u) << c.entry.dump();
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test: the message may go on after the expected text, for example with further
        // texture names.
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
        EXPECT_TRUE(lib.contains("m")) << "a bad entry still names a material";
    }
    // Without the "materials" key the place is the document's root, so nothing follows the '#'.
    // This message is compared whole, not as a prefix.
    std::vector<std::string> problems;
    MaterialLibrary::parse({{"mats", json::object()}}, "f.json", problems);
    EXPECT_EQ(problems, std::vector<std::string>{
                            "f.json#: expected an object \"materials\" of named materials"});
}

TEST(MaterialLibrary, ReadsHexColoursTilingAndUnknownNamesStayNeutral) {
    std::vector<std::string> problems;
    auto lib = MaterialLibrary::parse(
        {{"materials", {{"m", {{"color", "#ff8000"}, {"tiling", 3}, {"texture", "stripes"}}}}}},
        "f", problems);
    EXPECT_TRUE(problems.empty());
    const auto& m = lib.find("m");
    // The green byte 80 in hexadecimal is 128, so the channel is 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(m.color.g, 128.0f / 255);
    // A single tiling number counts for both axes.
    EXPECT_EQ(m.tiling[0], 3);
    EXPECT_EQ(m.tiling[1], 3);
    // An unknown name yields a plain material rather than an error, so only contains() tells
    // whether it was defined.
    EXPECT_EQ(lib.find("nowhere").texture, render::TextureKind::None);
}

TEST(TextureSynth, PatternsTileAndShowBothColours) {
    render::MaterialDef zebra;
    zebra.color = {1, 1, 1, 1};
    zebra.color2 = {0, 0, 0, 1};
    zebra.texture = render::TextureKind::Stripes;
    render::RgbaImage img = render::TextureSynth::generate(zebra, 64);
    // Both start at the far end of the range, so the first pixel replaces them. White and black
    // differ equally in every channel, which makes red alone enough to tell them apart.
    float darkest = 1, lightest = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            darkest = std::min(darkest, img.get(x, y).r);
            lightest = std::max(lightest, img.get(x, y).r);
        }
    }
    EXPECT_LT(darkest, 0.1f);
    EXPECT_GT(lightest, 0.9f);
    // Noise wraps at the tile's edge, so repeats show no seam.
    EXPECT_NEAR(render::TextureSynth::noise(0, 0.3f, 8, 5),
                render::TextureSynth::noise(1, 0.3f, 8, 5), 1e-6f);
}

// At the coarse detail of distant shapes as well as in full.
TEST(PrimitiveMesh, EveryShapeIsClosedFacesOutwardAndFitsTheUnitCube) {
    for (int segments : {8, 16}) {
        for (const char* shape : {"box", "cylinder", "cone", "sphere", "plane"}) {
            SCOPED_TRACE(segments);
            auto mesh = render::PrimitiveMesh::make(shape, segments);
            ASSERT_TRUE(mesh) << shape;
            ASSERT_EQ(mesh->indices.size() % 3, 0u);
            // Sums the signed volumes of the tetrahedra between the origin and each triangle.
            // Those of outward-wound triangles on a closed shape add up to its volume; reversed
            // winding would turn the sum negative.
            double signedVolume = 0;
            for (size_t i = 0; i < mesh->indices.size(); i += 3) {
                const auto& a = mesh->vertices[mesh->indices[i]].position;
                const auto& b = mesh->vertices[mesh->indices[i + 1]].position;
                const auto& c = mesh->vertices[mesh->indices[i + 2]].position;
                engine::Vec3 pa{a[0], a[1], a[2]}, pb{b[0], b[1], b[2]}, pc{c[0], c[1], c[2]};
                // The cross product follows the winding order, so swapping two corners flips it.
                engine::Vec3 n = (pb - pa).cross(pc - pa);
                const auto& vn = mesh->vertices[mesh->indices[i]].normal;
                // Triangles squeezed to no area have no direction to compare. For the others only
                // the sign counts, because a smooth corner normal on a curved shape need not equal
                // the flat face's.
                if (n.length() > 1e-7f) {
                    EXPECT_GT(n.dot({vn[0], vn[1], vn[2]}), 0)
                        << shape << ": triangle " << i / 3 << " winds inward";
                }
                signedVolume += pa.dot(pb.cross(pc)) / 6.0;
            }
            // The cube is centred on the origin with sides of 1, so no coordinate passes 0.5
            // either way.
            for (const auto& v : mesh->vertices) {
                for (float p : v.position) {
                    EXPECT_LE(std::fabs(p), 0.5f + 1e-5f) << shape;
                }
            }
            // The plane is a flat sheet that encloses nothing, so it is spared this check alone.
            if (std::string(shape) != "plane") {
                EXPECT_GT(signedVolume, 0) << shape << ": a closed shape encloses volume";
            }
        }
    }
    // Six faces of two triangles with three corners each make 36.
    EXPECT_NEAR(render::PrimitiveMesh::make("box")->indices.size(), 36u, 0);
    EXPECT_FALSE(render::PrimitiveMesh::make("teapot")) << "an unknown shape";
}

}  // namespace
