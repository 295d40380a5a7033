// Builds one skeleton in memory (bones, slots, skins of region attachments drawn with cairo,
// animations) and writes it as Spine 3.8 JSON, a libGDX atlas and its page pictures.
#pragma once

#include "Canvas.h"

#include <cairo.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skel {

// A rectangle in drawing space: skeleton units, x right, y DOWN (the feet of a character at y = 0).
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double w() const { return x1 - x0; }
    double h() const { return y1 - y0; }
};

using DrawFn = std::function<void(cairo_t*)>;

// One key of a bone timeline: rotate uses a (degrees, counter-clockwise), translate/scale use a, b.
struct Key {
    double time;
    double a;
    double b = 0;
    bool ease = true;
};

class SkeletonBuilder {
public:
    // resolution: atlas pixels per skeleton unit.
    SkeletonBuilder(std::string name, double resolution);
    ~SkeletonBuilder();
    SkeletonBuilder(const SkeletonBuilder&) = delete;
    SkeletonBuilder& operator=(const SkeletonBuilder&) = delete;

    // Bones are given at their world position in drawing space; setup rotation is always 0.
    void bone(const std::string& name, const std::string& parent, double x, double y);
    // Setup scale of a bone (used on the root to make a character taller or smaller).
    void boneScale(const std::string& name, double s);
    void slot(const std::string& name, const std::string& bone, const std::string& attachment = "",
              const std::string& colorHex = "");
    bool hasSlot(const std::string& name) const;

    // Draws a region attachment `key` for `slot` in `skin` ("default" or a named skin). The drawing
    // is made in drawing space inside `box`; region `path` names it in the atlas (shared when two
    // attachments use the same path). `multiply` bakes a tint into the picture. A drawing that
    // leaves the box fully transparent adds nothing and returns false.
    bool region(const std::string& skin, const std::string& slot, const std::string& key,
                const std::string& path, const Box& box, const DrawFn& draw,
                std::optional<art::Rgba> multiply = std::nullopt);
    // Reuses an already drawn region for another slot or skin.
    bool reuse(const std::string& skin, const std::string& slot, const std::string& key,
               const std::string& path);
    bool hasAttachment(const std::string& slot, const std::string& key,
                       const std::string& skin = "default") const;
    void setDefaultAttachment(const std::string& slot, const std::string& key);
    std::string setupAttachment(const std::string& slot) const;
    // The atlas region an attachment draws; empty when there is no such attachment.
    std::string attachmentPath(const std::string& slot, const std::string& key,
                               const std::string& skin = "default") const;
    // Adds a skin with no attachments of its own (look-ups fall back to the default skin).
    void emptySkin(const std::string& name);
    // NPC skeletons: every slot that some skin fills shows, in the setup pose, the key named after it.
    void useSlotNamesAsSetup();

    void rotate(const std::string& anim, const std::string& bone, std::vector<Key> keys);
    void translate(const std::string& anim, const std::string& bone, std::vector<Key> keys);
    void scale(const std::string& anim, const std::string& bone, std::vector<Key> keys);
    void attachmentKeys(const std::string& anim, const std::string& slot,
                        std::vector<std::pair<double, std::string>> keys);  // "" clears the slot
    void colorKeys(const std::string& anim, const std::string& slot,
                   std::vector<std::pair<double, std::string>> keys);
    // Makes sure an animation exists even when it moves nothing.
    void animation(const std::string& anim);

    // Writes <outDir>/<name>.json, <name>.atlas and the page pictures <name>.png, <name>_2.png, ...
    bool write(const std::string& outDir) const;

    // NPC skeletons key every attachment by its slot name, so a named skin swaps whole outfits.
    void keyAttachmentsBySlot(bool on) { keyBySlot_ = on; }
    // Where a drawn region sits in drawing space; false when the path was never drawn.
    bool regionBox(const std::string& path, Box& box) const;

    // Paints the setup pose (y down, feet at the origin) with some slots changed: key "" empties a
    // slot, "0" too. Used for previews of outfits.
    void paintSetup(cairo_t* cr, const std::map<std::string, std::string>& overrides,
                    const std::string& skin = "default",
                    const std::map<std::string, art::Rgba>& tints = {}) const;

    // Paints the skeleton posed by an animation at time t (rotation, translation and scale keys,
    // linear between keys): a check that the moves look as meant.
    void paintPose(cairo_t* cr, const std::string& anim, double t,
                   const std::map<std::string, std::string>& overrides = {},
                   const std::string& skin = "default") const;

    const std::string& name() const { return name_; }
    std::vector<std::string> slotNames() const;
    std::vector<std::string> animationNames() const;
    // Picture of a drawn region (owned by the builder), for thumbnails; null when absent.
    cairo_surface_t* regionPicture(const std::string& path) const;

private:
    struct BoneDef {
        std::string name, parent;
        double x, y;
        double scale = 1;
    };
    struct SlotDef {
        std::string name, bone, attachment, color;
    };
    struct RegionPic {
        cairo_surface_t* surface = nullptr;
        int w = 0, h = 0;
    };
    struct AttachmentDef {
        std::string path;
        double x, y, w, h;
    };
    struct BoneTimelines {
        std::vector<Key> rotate, translate, scale;
    };
    struct SlotTimelines {
        std::vector<std::pair<double, std::string>> attachment, color;
    };
    struct AnimDef {
        std::map<std::string, BoneTimelines> bones;
        std::map<std::string, SlotTimelines> slots;
    };

    const BoneDef* findBone(const std::string& name) const;
    const SlotDef* findSlot(const std::string& name) const;
    std::string buildJson() const;

    std::string name_;
    double res_;
    bool keyBySlot_ = false;
    std::vector<BoneDef> bones_;
    std::vector<SlotDef> slots_;
    std::map<std::string, RegionPic> regions_;
    std::vector<std::string> regionOrder_;
    std::map<std::string, AttachmentDef> regionPlacement_;  // path → placement relative to its bone
    // skin → slot → key → attachment
    std::map<std::string, std::map<std::string, std::map<std::string, AttachmentDef>>> skins_;
    std::vector<std::string> skinOrder_;
    std::map<std::string, AnimDef> anims_;
};

}  // namespace skel
