// nova_skelgen: writes the game's skeletons into the built assets folder.
//   nova_skelgen --out DIR --items ITEMS.json --rewards REWARDS.json [--stamp FILE]
//       Player, Male_character (every item, skin "cloth2"), the effect skeletons, the hidden-reward
//       pictures and the shop thumbnails.
//   nova_skelgen --out DIR --items ITEMS.json --npc RECIPE.json [--stamp FILE]
//       one NPC character from its recipe (format in README.md).
//   --preview DIR also writes DIR/Player_outfits.png, the player in a row of outfits.
#include "Canvas.h"
#include "CharacterAnimations.h"
#include "ContactSheet.h"
#include "Effects.h"
#include "FemaleRig.h"
#include "ImageWriter.h"
#include "ItemCatalog.h"
#include "MaleRig.h"
#include "PetRig.h"
#include "Thumbnails.h"

#include <rapidjson/document.h>

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace skel;

namespace {

const double kCharacterResolution = 0.8;  // atlas pixels per skeleton unit

// Setup outfit and the "cloth2" outfit of the two reference characters.
const char* kPlayerOutfit[] = {"head_oval",      "eye_brown_round", "hair_long_straight",
                               "coat_tee_white", "pant_jeans_blue", "shoe_flat_pink"};
// buildReferenceCharacters passes these to addOutfitSkin by index, so an entry added here has to
// be added to that call too. The same holds for kMaleCloth2.
const char* kPlayerCloth2[] = {"coat_tee_mint", "pant_trousers_beige", "shoe_sneaker_white"};
const char* kMaleOutfit[] = {"m_hair_short", "m_coat_tee_blue", "m_pant_jeans", "m_shoe_sneaker"};
const char* kMaleCloth2[] = {"m_coat_polo_green", "m_pant_chino", "m_shoe_leather"};

// Needs the items drawn and the setup outfit worn first, since it reads both back from the
// builder. slotKeys is a callable that returns the slot and key pairs an item fills.
template <typename Keys>
void addOutfitSkin(SkeletonBuilder& b, const ItemCatalog& cat, bool male, const std::string& skin,
                   std::initializer_list<const char*> arts, Keys slotKeys) {
    // A skin maps each setup attachment name to another item's drawing in the same slot.
    b.emptySkin(skin);
    for (const char* art : arts) {
        const ItemArt* it = cat.find(art, male);
        if (!it) continue;
        for (const auto& [slot, key] : slotKeys(*it)) {
            // The skin stores the new region under the setup key, so the skeleton finds it without
            // any change to its slots. Slots that are empty in the setup pose, and keys that were
            // never drawn, are left out of the skin.
            std::string setup = b.setupAttachment(slot), path = b.attachmentPath(slot, key);
            if (!setup.empty() && !path.empty()) b.reuse(skin, slot, setup, path);
        }
    }
}

// A picture of the player in a row of outfits, tinted as the game tints her: a check of the art.
bool writeOutfitPreview(const SkeletonBuilder& b, const ItemCatalog& cat, const std::string& path) {
    // The empty first outfit overrides no slot, so the first cell shows the setup outfit with
    // tints only.
    const std::vector<std::vector<std::string>> outfits = {
        {},
        {"hair_bob", "eye_blue_cat", "coat_blazer_navy", "pant_skirt_pencil_grey", "shoe_heel_black",
         "necklace_pearl"},
        {"hair_ponytail", "eye_green_big", "dress_floral_pink", "shoe_sandal_gold", "hat_straw_sun"},
        {"hair_curly", "head_round", "coat_oneshoulder_red", "pant_shorts_denim", "shoe_sneaker_white",
         "armlet_gold_bangle"},
        {"hair_bun", "eye_violet_sparkle", "dress_evening_red", "shoe_heel_red", "hat_tiara_gold"},
        {"hair_twintails", "coat_hoodie_lilac", "pant_leggings_black", "shoe_boot_brown", "hat_bow_pink"},
        {"hair_wavy", "head_heart", "eye_grey_smoky", "dress_aodai_white", "shoe_flat_pink"},
        {"hair_pixie", "eye_black_sleepy", "coat_crop_coral", "pant_skirt_pleated_pink", "shoe_heel_red",
         "hat_cap_white"},
    };
    const int cellW = 230, cellH = 420;
    cairo_surface_t* surf =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cellW * int(outfits.size()), cellH);
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, 1, 0.94, 0.96);
    cairo_paint(cr);
    const art::Rgba skins[] = {art::Rgba::bytes(255, 234, 228), art::Rgba::bytes(241, 198, 187),
                               art::Rgba::bytes(216, 161, 147), art::Rgba::bytes(178, 127, 113)};
    const art::Rgba hairs[] = {art::Rgba::bytes(128, 70, 43), art::Rgba::bytes(255, 87, 134),
                               art::Rgba::bytes(92, 88, 84), art::Rgba::bytes(54, 178, 255)};
    for (size_t i = 0; i < outfits.size(); ++i) {
        // Slot to attachment key. A slot the item covers but has no drawing for gets "0", which
        // empties it; otherwise the setup outfit's piece would still show there.
        std::map<std::string, std::string> over;
        for (const auto& a : outfits[i]) {
            const ItemArt* it = cat.find(a, false);
            if (!it) continue;
            // Later items win, like the worn list; a DRESS also takes the trouser slots.
            for (const auto& [slot, key] : femaleSlotKeys(*it))
                over[slot] = b.hasAttachment(slot, key) ? key : "0";
        }
        // Tints go by slot, not by item. Both colour tables have four entries, so skin and hair
        // keep the same pairing and the fifth outfit starts again with the first pair.
        std::map<std::string, art::Rgba> tints;
        for (const char* s : {"Main_Head", "body-up", "Main_body_down", "leg-R-1", "leg-R-2", "leg-L-1",
                              "leg-L-2", "leg-L-3-a", "leg-R-3-a", "Hand-L-1", "Hand-L-2", "Hand-L-3-1",
                              "Hand-r-1", "Hand-R-2", "Hand-R-3-1"})
            tints[s] = skins[i % 4];
        for (const char* s : {"Hair_Back", "Hair_Right", "Hair_Top"}) tints[s] = hairs[i % 4];
        cairo_save(cr);
        // paintSetup puts the feet at the origin with y down, so the origin goes to the middle of
        // the cell, 14 pixels above its lower edge.
        cairo_translate(cr, cellW * (i + 0.5), cellH - 14);
        cairo_scale(cr, 0.6, 0.6);
        b.paintSetup(cr, over, "default", tints);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    bool ok = art::writeImage(surf, path);
    cairo_surface_destroy(surf);
    return ok;
}

// The player in a key pose of every animation: a check that the moves read as meant.
bool writePosePreview(const SkeletonBuilder& b, const std::string& path) {
    // Animation name and the time to sample it at. The builder must already hold these animations,
    // so this runs after addCharacterAnimations.
    const std::vector<std::pair<std::string, double>> poses = {
        {"gorvin", 1.0},   {"PhuiQuan", 0.3}, {"sotoc", 1.0}, {"ChongNach", 1.0},
        {"Chup_anh", 1.0}, {"ball", 0.3},     {"nhay", 0.45}};
    const int cellW = 230, cellH = 460;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cellW * int(poses.size()), cellH);
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, 1, 0.94, 0.96);
    cairo_paint(cr);
    for (size_t i = 0; i < poses.size(); ++i) {
        cairo_save(cr);
        cairo_translate(cr, cellW * (i + 0.5), cellH - 20);
        cairo_scale(cr, 0.6, 0.6);
        b.paintPose(cr, poses[i].first, poses[i].second);
        cairo_restore(cr);
        // The label is drawn after the restore, so its size and position are in sheet pixels and
        // not scaled by 0.6.
        art::TextStyle ts;
        ts.size = 16;
        ts.color = art::Rgba::bytes(120, 40, 90);
        art::drawText(cr, poses[i].first, cellW * (i + 0.5), 16, ts);
    }
    cairo_destroy(cr);
    bool ok = art::writeImage(surf, path);
    cairo_surface_destroy(surf);
    return ok;
}

// Each character goes through the same order: rig, body, items, setup outfit, "cloth2" skin,
// animations, write, thumbnails. A failed step clears ok but the work goes on, so one run reports
// as many problems as it can and still returns false.
bool buildReferenceCharacters(const ItemCatalog& cat, const std::string& out, const std::string& preview) {
    bool ok = true;
    std::function<bool()> writeThumbnailsLater;  // the item sheet, once the male thumbnails exist too
    SkeletonBuilder player("Player", kCharacterResolution);
    buildFemaleRig(player);
    drawFemaleBody(player, {});
    for (const auto& it : cat.female()) {
        // A result of 0 means the item added no picture. It is reported here by art name, and the
        // loop continues with the remaining items.
        if (drawFemaleItem(player, it, "default", {}) == 0) {
            std::fprintf(stderr, "skelgen: female item %s drew nothing\n", it.art.c_str());
            ok = false;
        }
    }
    // The outfit goes on before addOutfitSkin, which skips slots that have no setup attachment.
    for (const char* art : kPlayerOutfit)
        if (const ItemArt* it = cat.find(art, false)) wearFemaleItem(player, *it);
    addOutfitSkin(player, cat, false, "cloth2", {kPlayerCloth2[0], kPlayerCloth2[1], kPlayerCloth2[2]},
                  femaleSlotKeys);
    addCharacterAnimations(player);
    ok = player.write(out) && ok;
    ok = writeThumbnails(player, cat.female(), out) && ok;
    if (!preview.empty()) ok = writeOutfitPreview(player, cat, preview + "/Player_outfits.png") && ok;
    if (!preview.empty()) ok = writePosePreview(player, preview + "/Player_poses.png") && ok;
    if (!preview.empty()) {
        // Every shop thumbnail with its art name, female items first.
        std::vector<std::string> files, labels;
        for (const auto* list : {&cat.female(), &cat.male()})
            for (const auto& it : *list) {
                files.push_back(out + "/" + it.icon);
                labels.push_back(it.art);
            }
        // The lists are captured by value because files and labels go out of scope long before the
        // call at the end of the function.
        writeThumbnailsLater = [files, labels, preview]() {
            return art::writeContactSheet(preview + "/items.png", files, labels, 10, 120, 96);
        };
    }

    SkeletonBuilder male("Male_character", kCharacterResolution);
    buildMaleRig(male);
    drawMaleBody(male, {});
    for (const auto& it : cat.male()) {
        if (drawMaleItem(male, it, "default", {}) == 0) {
            std::fprintf(stderr, "skelgen: male item %s drew nothing\n", it.art.c_str());
            ok = false;
        }
    }
    for (const char* art : kMaleOutfit)
        if (const ItemArt* it = cat.find(art, true)) wearMaleItem(male, *it);
    addOutfitSkin(male, cat, true, "cloth2", {kMaleCloth2[0], kMaleCloth2[1], kMaleCloth2[2]}, maleSlotKeys);
    addCharacterAnimations(male);
    ok = male.write(out) && ok;
    // Male and female icons land in the same folder, so an icon name used by both would be
    // overwritten here.
    ok = writeThumbnails(male, cat.male(), out) && ok;
    if (writeThumbnailsLater) ok = writeThumbnailsLater() && ok;
    return ok;
}

// Each effect skeleton at a few moments of its animation, for the asset preview.
void paintEffectRow(cairo_t* cr, const SkeletonBuilder& b, const std::string& anim, const std::string& skin,
                    double length, int row, double scale) {
    // Samples the start and the first three quarter points, not the end: a length of 0.8 gives
    // times 0, 0.2, 0.4 and 0.6.
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        // Column origins fall at x = 110, 310, 510 and 710, which fits the 820-pixel sheet made in
        // buildEffects; rows are 220 pixels apart.
        cairo_translate(cr, 110 + i * 200, 140 + row * 220);
        cairo_scale(cr, scale, scale);
        b.paintPose(cr, anim, length * i / 4.0, {}, skin);
        cairo_restore(cr);
    }
    art::TextStyle ts;
    ts.size = 14;
    ts.align = -1;
    ts.color = art::Rgba::bytes(120, 40, 90);
    art::drawText(cr, b.name() + " / " + anim, 10, 20 + row * 220, ts);
}

// Writes the effect skeletons and the reward pictures. The reward list is read first because the
// hidden_reward skeleton is built from it; if that fails, nothing is written.
bool buildEffects(const std::string& rewardsPath, const std::string& out, const std::string& preview) {
    std::vector<RewardSkin> rewards;
    if (!readRewardSkins(rewardsPath, rewards)) return false;
    bool ok = true;
    // The height allows for six rows, one for each entry of effects, so a further entry needs a
    // taller sheet. The sheet is painted in any case but saved only when a preview folder is
    // given.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 820, 6 * 220);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 0.94, 0.96);
    cairo_paint(cr);
    // name and build determine the written skeleton. The other fields only tell paintEffectRow
    // what to show, so length has to be kept in step with the animation by hand.
    struct Effect {
        const char* name;
        std::function<void(SkeletonBuilder&)> build;
        const char* anim;
        const char* skin;
        double length, scale;
    };
    // The hidden_reward entry holds a reference to rewards and a pointer into its first name, so
    // rewards must not change while this table is in use.
    const Effect effects[] = {
        {"car", buildCar, "anim_car", "red", 1.0, 0.6},
        {"mui ten", buildArrow, "mui ten", "default", 0.8, 1.0},
        {"ngon tay", buildFinger, "ngon tay", "default", 1.0, 0.6},
        {"hidden_reward", [&](SkeletonBuilder& b) { buildHiddenReward(b, rewards); }, "animation",
         rewards.empty() ? "default" : rewards[0].name.c_str(), 1.2, 1.0},
        {"explosive", buildExplosive, "explosive", "default", 0.6, 1.0},
        {"call", buildCall, "calling", "default", 0.8, 1.2},
    };
    int row = 0;
    for (const Effect& e : effects) {
        SkeletonBuilder b(e.name, 1.0);
        e.build(b);
        ok = b.write(out) && ok;
        paintEffectRow(cr, b, e.anim, e.skin, e.length, row++, e.scale);
    }
    cairo_destroy(cr);
    if (!preview.empty()) ok = art::writeImage(sheet, preview + "/effects.png") && ok;
    cairo_surface_destroy(sheet);
    // The pictures are written even when a skeleton failed, because the call stands left of &&.
    return writeRewardPictures(out, rewards) && ok;
}

// Leaves out untouched unless the member is an array of exactly three integers. Callers can
// therefore preset a default and ignore the result. v must be a JSON object.
bool colorMember(const rapidjson::Value& v, const char* key, art::Rgba& out) {
    auto it = v.FindMember(key);
    if (it == v.MemberEnd() || !it->value.IsArray() || it->value.Size() != 3) return false;
    // Types are checked before any GetInt, which rapidjson allows only on integer values.
    for (const auto& c : it->value.GetArray())
        if (!c.IsInt()) return false;
    out = art::Rgba::bytes(it->value[0].GetInt(), it->value[1].GetInt(), it->value[2].GetInt());
    return true;
}

// Appends to out. On failure the names read before the bad entry stay in it, so a caller has to
// give up or discard the list.
bool artList(const rapidjson::Value& v, std::vector<std::string>& out) {
    if (!v.IsArray()) return false;
    for (const auto& a : v.GetArray()) {
        if (!a.IsString()) return false;
        out.push_back(a.GetString());
    }
    return true;
}

// The setup pose of one skeleton on a light card, for the asset preview sheet.
bool writeSetupPreview(const SkeletonBuilder& b, const std::string& path, double scale) {
    // The caller picks the scale to suit the figure, 1.2 for pets and 0.6 for people; the card
    // size stays the same.
    const int w = 240, h = 420;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, 1, 0.94, 0.96);
    cairo_paint(cr);
    cairo_translate(cr, w / 2.0, h - 14);
    cairo_scale(cr, scale, scale);
    b.paintSetup(cr, {});
    cairo_destroy(cr);
    bool ok = art::writeImage(surf, path);
    cairo_surface_destroy(surf);
    return ok;
}

// Checks the recipe's name, base and height before creating the builder, then draws the body and
// each skin's items, and writes at the end. A recipe error returns false before any skeleton file
// is written.
bool buildNpc(const ItemCatalog& cat, const std::string& recipePath, const std::string& out,
              const std::string& preview) {
    std::ifstream in(recipePath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(ss.str().c_str());
    // A file that can't be opened leaves the stream failed and an empty file is a parse error, so
    // both end here. The member look-ups below need doc to be an object.
    if (!in || doc.HasParseError() || !doc.IsObject()) {
        std::fprintf(stderr, "skelgen: %s: not a JSON object\n", recipePath.c_str());
        return false;
    }
    // Without a "file" string the recipe's own name is used: npc/guard.json gives "guard".
    std::string file = std::filesystem::path(recipePath).stem().string();
    if (doc.HasMember("file") && doc["file"].IsString()) file = doc["file"].GetString();
    // The name becomes part of the output and preview paths, so a slash or ".." would move the
    // files out of their folder.
    if (file.empty() || file.find('/') != std::string::npos || file.find("..") != std::string::npos) {
        std::fprintf(stderr, "skelgen: %s: bad \"file\" name\n", recipePath.c_str());
        return false;
    }
    // A missing or non-string "base" means female, while a string other than the three known names
    // is an error.
    std::string base = doc.HasMember("base") && doc["base"].IsString() ? doc["base"].GetString() : "female";
    if (base != "female" && base != "male" && base != "pet") {
        std::fprintf(stderr, "skelgen: %s: \"base\" must be female, male or pet\n", recipePath.c_str());
        return false;
    }
    // Becomes the setup scale of the root bone, so it sizes the whole figure; both limits are
    // allowed.
    double height = doc.HasMember("height") && doc["height"].IsNumber() ? doc["height"].GetDouble() : 1.0;
    if (height < 0.6 || height > 1.3) {
        std::fprintf(stderr, "skelgen: %s: \"height\" must be within 0.6 to 1.3\n", recipePath.c_str());
        return false;
    }
    SkeletonBuilder b(file, kCharacterResolution);
    // A pet takes just its fur colour and height from here on. Its branch returns before the
    // outfit checks, so a pet recipe needs no "outfit".
    if (base == "pet") {
        art::Rgba fur = art::Rgba::bytes(230, 180, 120);
        colorMember(doc, "fur", fur);
        buildPet(b, fur);
        b.boneScale("root", height);
        b.emptySkin("cloth2");
        if (!preview.empty()) writeSetupPreview(b, preview + "/" + file + ".png", 1.2);
        return b.write(out);
    }
    bool male = base == "male";
    BodyLook look;
    art::Rgba skin = art::Rgba::bytes(255, 217, 208), hair = art::Rgba::bytes(128, 70, 43);
    colorMember(doc, "skin_color", skin);
    colorMember(doc, "hair_color", hair);
    look.skin = skin;
    look.hair = hair;
    // Set before the body and items are drawn, so that they are keyed by slot name.
    // useSlotNamesAsSetup below counts on those keys.
    b.keyAttachmentsBySlot(true);
    if (male)
        buildMaleRig(b);
    else
        buildFemaleRig(b);
    if (male)
        drawMaleBody(b, look);
    else
        drawFemaleBody(b, look);

    std::map<std::string, std::vector<std::string>> outfits;
    // Indexing creates the "default" entry before artList fills it. An empty list is accepted,
    // since the missing basics are added below.
    if (!doc.HasMember("outfit") || !artList(doc["outfit"], outfits["default"])) {
        std::fprintf(stderr, "skelgen: %s: \"outfit\" must be a list of art names\n", recipePath.c_str());
        return false;
    }
    // Fill in a face, eyes and hair when the recipe names none.
    auto hasType = [&](const std::string& type) {
        for (const auto& a : outfits["default"])
            if (const ItemArt* it = cat.find(a, male); it && it->type == type) return true;
        return false;
    };
    // Defaults go to the front, so they are drawn before the recipe's own items.
    if (male && !hasType("HAIR")) outfits["default"].insert(outfits["default"].begin(), "m_hair_short");
    if (!male) {
        // Each insert goes before the last one: with all three missing the list becomes hair,
        // eyes, head, then the recipe's items.
        if (!hasType("HEAD")) outfits["default"].insert(outfits["default"].begin(), "head_oval");
        if (!hasType("EYE")) outfits["default"].insert(outfits["default"].begin(), "eye_brown_round");
        if (!hasType("HAIR")) outfits["default"].insert(outfits["default"].begin(), "hair_long_straight");
    }
    if (doc.HasMember("skins") && doc["skins"].IsObject()) {
        for (auto m = doc["skins"].MemberBegin(); m != doc["skins"].MemberEnd(); ++m) {
            std::string name = m->name.GetString();
            // "default" is refused before outfits[name] is evaluated, as artList would otherwise
            // append to the main outfit. Named skins get no filled-in basics, because look-ups
            // fall back to the default skin.
            if (name == "default" || !artList(m->value, outfits[name])) {
                std::fprintf(stderr, "skelgen: %s: skin \"%s\" must be a list of art names\n",
                             recipePath.c_str(), name.c_str());
                return false;
            }
        }
    }
    bool ok = true;
    // The map is sorted by name, not in recipe order, so "cloth2" is drawn before "default".
    for (const auto& [skinName, arts] : outfits) {
        // Registers the skin up front, so one with an empty list still exists in the output.
        if (skinName != "default") b.emptySkin(skinName);
        for (const auto& a : arts) {
            const ItemArt* it = cat.find(a, male);
            if (!it) {
                std::fprintf(stderr, "skelgen: %s: unknown %s item art \"%s\"\n", recipePath.c_str(),
                             male ? "male" : "female", a.c_str());
                // Keeps going so that one run lists every unknown name; the check after the loop
                // then stops before anything is written.
                ok = false;
                continue;
            }
            if (male)
                drawMaleItem(b, *it, skinName, look);
            else
                drawFemaleItem(b, *it, skinName, look);
        }
    }
    if (!ok) return false;
    // Together with the pet branch this gives each NPC skeleton a "cloth2" skin, which shows the
    // default look when the recipe defines none.
    if (!outfits.count("cloth2")) b.emptySkin("cloth2");
    // Has to follow the drawing of all skins, because it looks at which slots some skin fills.
    b.useSlotNamesAsSetup();
    b.boneScale("root", height);
    addCharacterAnimations(b);
    if (!preview.empty()) writeSetupPreview(b, preview + "/" + file + ".png", 0.6);
    return b.write(out);
}

}  // namespace

namespace {
// Frees cairo's font caches at exit so leak checkers in sanitizer builds stay quiet.
struct CairoCleanup {
    ~CairoCleanup() { art::releaseFontCaches(); }
};
}  // namespace

int main(int argc, char** argv) {
    // Declared first so that it is destroyed last, on each return path of main, after the called
    // functions have released their surfaces and contexts.
    CairoCleanup cleanup;
    std::string out, items, rewards, npc, stamp, preview;
    // Arguments are read in pairs of name and value. When an option is repeated, the last value
    // wins.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--out")
            out = argv[i + 1];
        else if (a == "--items")
            items = argv[i + 1];
        else if (a == "--rewards")
            rewards = argv[i + 1];
        else if (a == "--npc")
            npc = argv[i + 1];
        else if (a == "--stamp")
            stamp = argv[i + 1];
        else if (a == "--preview")
            preview = argv[i + 1];
        else {
            std::fprintf(stderr, "skelgen: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    // One of --rewards and --npc is enough; with both given, the NPC recipe is built and the
    // rewards file is not read. Usage errors exit with 2, failed builds with 1.
    if (out.empty() || items.empty() || (rewards.empty() && npc.empty())) {
        std::fprintf(
            stderr,
            "usage: nova_skelgen --out DIR --items ITEMS.json (--rewards REWARDS.json | --npc RECIPE.json)"
            " [--stamp FILE]\n");
        return 2;
    }
    ItemCatalog cat;
    if (!cat.load(items)) return 1;
    // The effects are built only if the characters succeeded, because && stops at the first false.
    bool ok = npc.empty() ? buildReferenceCharacters(cat, out, preview) && buildEffects(rewards, out, preview)
                          : buildNpc(cat, npc, out, preview);
    if (!ok) return 1;
    // Written last and only on success, so a fresh stamp means the run completed. A failed run
    // leaves an older stamp as it was.
    if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
    return 0;
}
