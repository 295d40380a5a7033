// Damaged exports never crash: each case breaks one part of a working file;
// the load either fails with a log line or skips the bad part, and whatever
// loads can be posed, animated and turned into triangles.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SkeletonTestSupport.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDrawer.h"
#include "engine/skeleton/SkeletonJson.h"
#include "support/LogCapture.h"

namespace {

// A file that cannot be opened gives an empty string, which the test checks before using the text.
std::string readFixture(const std::string& name) {
    std::ifstream in(skeleton_test::fixture(name));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// Each case replaces one piece of the good text, reads the result, and then runs whatever loaded
// through posing and drawing. Bad indices that slipped through the reader would be used there.
TEST(MalformedInput, DamagedPartsAreRefusedOrSkipped) {
    const std::string good = readFixture("squares.json");
    ASSERT_FALSE(good.empty());
    // The first occurrence of from is replaced by to; loads tells whether the reader must still
    // return a skeleton.
    struct Case {
        const char* what;
        std::string from, to;
        bool loads;
    };
    // The pieces must match the fixture to the character, tabs and line breaks included. Several
    // run on into the next key because a shorter piece would also match an earlier attachment. The
    // last case takes the second half of the text as its piece and puts nothing in its place,
    // which leaves the first half.
    const Case cases[] = {
        {"bones not a list", "\"bones\": [", "\"bones\": 5, \"zz\": [", false},
        {"slot bone not a name", "\"bone\": \"left\"", "\"bone\": 7", false},
        {"triangle past the vertices", "\"triangles\": [ 0, 1, 2, 2, 3, 0 ],\n\t\t\t\t\t\"vertices\": [ -8",
         "\"triangles\": [ 0, 1, 9 ],\n\t\t\t\t\t\"vertices\": [ -8", true},
        {"vertex not a number", "\"vertices\": [ -8, -8, -8, 8, 8, 8, 8, -8 ]", "\"vertices\": [ -8, \"x\" ]",
         true},
        {"too few vertices", "\"vertices\": [ -8, -8, -8, 8, 8, 8, 8, -8 ]", "\"vertices\": [ -8, -8 ]",
         true},
        {"weight on a missing bone", "1, 2, 8, -8, 1 ]", "1, 99, 8, -8, 1 ]", true},
        {"weights cut short", "1, 2, 8, -8, 1 ]", "1, 2, 8 ]", true},
        {"uvs not a list",
         "\"uvs\": [ 0, 1, 0, 0, 1, 0, 1, 1 ],\n\t\t\t\t\t\"triangles\": [ 0, 1, 2, 2, 3, 0 "
         "],\n\t\t\t\t\t\"vertices\": [ -8",
         "\"uvs\": 3,\n\t\t\t\t\t\"triangles\": [ 0, 1, 2, 2, 3, 0 ],\n\t\t\t\t\t\"vertices\": [ -8", true},
        {"key not an object", "{ \"angle\": 0 }, { \"time\": 1, \"angle\": 0 }",
         "5, { \"time\": 1, \"angle\": 0 }", true},
        {"bad colour", "\"color\": \"ff0000ff\"", "\"color\": \"zz\"", true},
        {"draw order slot unknown", "\"slot\": \"a\", \"offset\": 2", "\"slot\": \"q\", \"offset\": 2", true},
        {"draw order offset out of range", "\"slot\": \"a\", \"offset\": 2",
         "\"slot\": \"a\", \"offset\": 40", true},
        {"curve list too short", "\"translate\": [ {}", "\"translate\": [ { \"curve\": [ 1 ] }", true},
        {"time not a number", "{ \"time\": 1, \"angle\": 0 }", "{ \"time\": \"late\", \"angle\": 0 }", true},
        {"deform longer than the mesh", "\"offset\": 2, \"vertices\": [ 4, 2 ]",
         "\"offset\": 7, \"vertices\": [ 4, 2, 1, 1, 1 ]", true},
        {"linked mesh without its parent", "\"parent\": \"patch\"", "\"parent\": \"nothing\"", true},
        {"animation not an object", "\"once\": {", "\"once\": 3, \"once2\": {", true},
        {"skin attachments not an object", "\"attachments\": {\n\t\t\t\"a\": { \"white\": { \"name\"",
         "\"attachments\": [ 1 ], \"x\": {\n\t\t\t\"a\": { \"white\": { \"name\"", true},
        // Numbers far outside any index range must not overflow the index arithmetic.
        {"hull beyond int", "\"hull\": 4,", "\"hull\": 3000000000,", true},
        {"draw order offset at the int limit", "\"slot\": \"a\", \"offset\": 2",
         "\"slot\": \"a\", \"offset\": 2147483647", true},
        {"deform offset beyond size_t", "\"offset\": 2, \"vertices\": [ 4, 2 ]",
         "\"offset\": 1e30, \"vertices\": [ 4, 2 ]", true},
        {"weight count beyond int", "1, 2, 8, -8, 1 ]", "1e10, 2, 8, -8, 1 ]", true},
        {"weight bone beyond int", "1, 2, 8, -8, 1 ]", "1, 3e9, 8, -8, 1 ]", true},
        {"cut in half", good.substr(good.size() / 2), "", false},
    };
    // The atlas comes from the undamaged fixture and is shared by the cases, so a failure can be
    // laid to the JSON alone.
    auto atlas = skeleton_test::load("squares.json")->atlas;
    for (const auto& c : cases) {
        std::string text = good;
        size_t at = text.find(c.from);
        // Guards against a fixture edit that leaves a case with nothing to replace and so testing
        // the good file.
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        // Opened after the damage and just before the read, so the lines counted below belong to
        // this case.
        testing_support::LogCapture log;
        auto data = engine::SkeletonJson::readText(text, atlas, 1, c.what);
        EXPECT_EQ(static_cast<bool>(data), c.loads) << c.what;
        // Holds for cases that load as well: a part may be skipped, but not silently.
        EXPECT_GE(log.lines().size(), 1u) << c.what;
        if (!data) continue;
        engine::Skeleton skeleton(data);
        engine::SkeletonDrawer drawer;
        for (const auto& a : data->animations) {
            // 0.6 is already past the end of the half-second "once", and 2.0 past the one-second
            // "loop1", so times beyond the keys are tried too.
            for (float t : {0.0f, 0.3f, 0.6f, 0.9f, 2.0f}) {
                // The order matters: the bones go back to setup so the last sample does not carry
                // over, the animation changes their local values, the world transforms are worked
                // out from those, and the drawer reads the result.
                skeleton.setBonesToSetupPose();
                a->apply(skeleton, t, true);
                skeleton.updateWorldTransform();
                drawer.build(skeleton, engine::Color4F());
                // The remainder is unsigned, so at most 0 means exactly 0: the index list is made
                // of whole triangles.
                EXPECT_LE(drawer.indices().size() % 3, 0u) << c.what;
            }
        }
    }
}
