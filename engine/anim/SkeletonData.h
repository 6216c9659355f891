#pragma once
// Skeleton data: bones, slots, region attachments, skins, animations with events and bone timelines,
// mix durations.
// Shared read-only by every skeleton made from it.
//
// The file format (data/anim/skeletons/<name>.json); any key not listed is an error:
//
//   {
//     "bones": [BONE, ...],            required, at least one; a parent is listed before its children
//     "slots": [SLOT, ...],            optional; drawn in this order, the first at the back
//     "attachments": {"<attachment>": REGION, ...},                optional (see below)
//     "skins": {"<skin>": {"<slot>": "<attachment>", ...}, ...},   optional
//     "defaultSkin": "<skin>",         optional; must name a skin
//     "animations": [ANIMATION, ...],  optional; names unique and never "<empty>"
//     "mix": {"default": seconds, "pairs": [{"from": "<anim>", "to": "<anim>", "duration": seconds}]}
//   }
//   BONE:      {"name", "parent" (bone name; missing or null for a root), "x", "y", "rotation" (degrees,
//              counter-clockwise), "scaleX", "scaleY"}; numbers default to 0 (scales to 1)
//   SLOT:      {"name", "bone" (bone name), "attachment" (setup attachment; missing: none),
//              "color" (COLOR, the tint of what the slot shows; white when missing)}
//   REGION:    {"sprite" (sprite name; missing: a flat colour), "color" (COLOR: the flat colour, or the
//              sprite's tint; white when missing), "width", "height" (world units, required, above 0),
//              "x", "y" (the centre in the bone's space), "rotation" (degrees from the bone's x axis)}
//   COLOR:     {"r", "g", "b", "a"}, each 0..1; a missing channel is 0, a missing "a" 1
//   A slot shows its setup attachment, replaced by the "default" skin's choice for it, replaced by the
//   current skin's. With an "attachments" section every attachment a slot or skin names must be in it;
//   without one, names are only names (logic-only data) and nothing is drawn.
//   ANIMATION: {"name", "duration" (seconds, 0 or at least minimumDuration, required),
//              "events": [{"name", "time" (0..duration), "int", "float", "string"}, ...],
//              "bones": {"<bone>": {"rotate": [{"time", "angle"}], "translate": [{"time", "x", "y"}],
//                                   "scale": [{"time", "x", "y"}]}, ...}}
//   Timeline keys are in increasing time; values are offsets from the setup pose (rotation and
//   position added, scale multiplied) and are interpolated linearly, held before the first and after
//   the last key. Events are kept sorted by time (stable for equal times).
//
// "<empty>" is always present: the empty animation, duration 0, no timelines and no events.

#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::anim {

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1; // index of the parent bone; -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment; // empty: none
    Color color = Color::white();
};

// A rectangle fixed to a bone: a sprite, or a flat colour where no sprite is named.
struct RegionAttachment {
    std::string name;
    std::string sprite; // empty: a flat colour
    Color color = Color::white();
    float width = 1, height = 1;
    float x = 0, y = 0, rotation = 0; // the centre and turn in the bone's space
};

// A named event of an animation, with its payload.
struct EventData {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// One key of a timeline; `a` is the angle (rotate) or x, `b` is y.
struct TimelineKey {
    float time = 0;
    float a = 0;
    float b = 0;
};

struct BoneTimeline {
    int bone = 0;
    std::vector<TimelineKey> rotate;
    std::vector<TimelineKey> translate;
    std::vector<TimelineKey> scale;
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<EventData> events;   // sorted by time
    std::vector<BoneTimeline> bones; // at most one per bone
    std::vector<std::uint8_t> keyed; // per bone index: 1 when a timeline drives it

    // Whether this animation drives the bone of that index.
    bool drives(int bone) const { return bone >= 0 && bone < static_cast<int>(keyed.size()) && keyed[bone]; }
};

class SkeletonData {
public:
    // The name of the runtime's empty animation.
    static constexpr const char* emptyAnimationName = "<empty>";
    // The shortest animation with a length: a looping one completes once per play-through, so a
    // shorter one would raise an unbounded number of completions in one update.
    static constexpr float minimumDuration = 1e-3f;

    // Parses skeleton data; null (and one warning naming `file` and the place) when malformed.
    static std::shared_ptr<const SkeletonData> fromJson(const nlohmann::json& json, const std::string& file,
                                                        const std::string& name = "");
    // Reads data/anim/skeletons/<name>.json uncached; null (and one warning) when missing or malformed.
    static std::shared_ptr<const SkeletonData> load(const std::string& name);

    const std::string& name() const { return name_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    // Region attachments by name.
    const std::map<std::string, RegionAttachment, std::less<>>& attachments() const { return attachments_; }
    // The region of that name, or null (names without a region draw nothing).
    const RegionAttachment* findAttachment(std::string_view name) const;
    // Skin name -> (slot name -> attachment).
    const std::map<std::string, std::map<std::string, std::string>, std::less<>>& skins() const {
        return skins_;
    }
    const std::string& defaultSkin() const { return defaultSkin_; }
    const std::vector<Animation>& animations() const { return animations_; }

    // The bone's index, or -1.
    int findBone(std::string_view name) const;
    // The slot's index, or -1.
    int findSlot(std::string_view name) const;
    // The animation of that name ("<empty>" included), or null. Logs nothing.
    const Animation* findAnimation(std::string_view name) const;
    // The name of the skin every other skin falls back to for the slots it leaves out.
    static constexpr const char* defaultSkinName = "default";
    // The empty animation.
    const Animation& emptyAnimation() const { return empty_; }
    bool hasSkin(std::string_view name) const { return skins_.find(name) != skins_.end(); }
    // The mix duration from one animation to another: the pair's, else the default.
    float mixDuration(const Animation* from, const Animation* to) const;
    float defaultMix() const { return defaultMix_; }

private:
    std::string name_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::map<std::string, RegionAttachment, std::less<>> attachments_;
    std::map<std::string, std::map<std::string, std::string>, std::less<>> skins_;
    std::string defaultSkin_;
    std::vector<Animation> animations_;
    Animation empty_;
    float defaultMix_ = 0;
    std::map<std::pair<std::string, std::string>, float> pairMix_;
};

} // namespace engine::anim
