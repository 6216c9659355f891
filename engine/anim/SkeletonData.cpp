/*
 * Builds skeleton data from JSON and answers lookups by name. fromJson reads bones, slots,
 * attachments, skins, animations and mix times in that order, because the later sections are
 * checked against names read earlier. A refused value abandons the whole read and gives null, so a
 * half-filled object is not handed out. Names of bones are resolved to list indices here, which
 * the skeleton then uses directly. The find methods serve both the checks during the read and the
 * lookups afterwards.
 */
#include "engine/anim/SkeletonData.h"

#include "engine/anim/JsonReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine::anim {

using detail::at;
using io::refuseValue;

namespace {

// Reads one channel's keys, with one value each (`second` null, as for angles) or two. The
// fallback stands in for either value, so a scale key that gives only "x" leaves y at 1.
std::vector<TimelineKey> readKeys(const nlohmann::json& owner, const std::string& place, const char* key,
                                  const char* first, const char* second, float fallback) {
    std::vector<TimelineKey> keys;
    const auto& list = detail::readArray(owner, place, key);
    const std::string listPlace = at(place, key);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string p = at(listPlace, i);
        if (second)
            detail::expectObject(list[i], p, {"time", first, second});
        else
            detail::expectObject(list[i], p, {"time", first});
        TimelineKey k;
        k.time = detail::readFloat(list[i], p, "time", 0);
        k.a = detail::readFloat(list[i], p, first, fallback);
        if (second) k.b = detail::readFloat(list[i], p, second, fallback);
        // Equal times are allowed and keep their file order: 0, 0.5, 0.5 passes, while 0.5, 0.2 is
        // refused. A key without a time reads as 0, so it is refused after a key at 0.5.
        if (!keys.empty() && k.time < keys.back().time)
            refuseValue(at(p, "time"), "keys must be in increasing time");
        keys.push_back(k);
    }
    return keys;
}

void readRegions(const nlohmann::json& list, std::map<std::string, RegionAttachment, std::less<>>& out) {
    if (!list.is_object())
        refuseValue("attachments", std::string("expected an object, got ") + list.type_name());
    for (const auto& [name, region] : list.items()) {
        const std::string p = at("attachments", name.c_str());
        if (name.empty()) refuseValue("attachments", "an attachment needs a name");
        detail::expectObject(region, p, {"sprite", "color", "width", "height", "x", "y", "rotation"});
        RegionAttachment r;
        r.name = name;
        r.sprite = detail::readString(region, p, "sprite", "");
        r.color = detail::readColor(region, p, "color", Color::white());
        // The size has no sensible default, so both sides must be present. A null side gets past
        // this test but reads as 0 and is then refused by the checks below.
        for (const char* side : {"width", "height"})
            if (!region.contains(side)) refuseValue(p, std::string("'") + side + "' is required");
        r.width = detail::readFloat(region, p, "width", 0);
        r.height = detail::readFloat(region, p, "height", 0);
        if (!(r.width > 0)) refuseValue(at(p, "width"), "must be above 0");
        if (!(r.height > 0)) refuseValue(at(p, "height"), "must be above 0");
        r.x = detail::readFloat(region, p, "x", 0);
        r.y = detail::readFloat(region, p, "y", 0);
        r.rotation = detail::readFloat(region, p, "rotation", 0);
        out.emplace(name, std::move(r));
    }
}

} // namespace

std::shared_ptr<const SkeletonData> SkeletonData::fromJson(const nlohmann::json& json,
                                                           const std::string& file, const std::string& name) {
    auto data = std::make_shared<SkeletonData>();
    data->name_ = name;
    data->empty_.name = emptyAnimationName;
    try {
        detail::expectObject(json, "",
                             {"bones", "slots", "attachments", "skins", "defaultSkin", "animations", "mix"});
        const auto& bones = detail::readArray(json, "", "bones");
        if (bones.empty()) refuseValue("bones", "at least one bone is required");
        for (std::size_t i = 0; i < bones.size(); ++i) {
            const std::string p = at("bones", i);
            detail::expectObject(bones[i], p, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"});
            BoneData b;
            b.name = detail::requireName(bones[i], p);
            // Parents, slots and timelines refer to bones by name, so a second bone of the same
            // name could not be told apart.
            if (data->findBone(b.name) >= 0) refuseValue(at(p, "name"), "duplicate bone '" + b.name + "'");
            b.index = static_cast<int>(i);
            const std::string parent = detail::readString(bones[i], p, "parent", "");
            // The bone itself is not in the list yet, so the search finds earlier bones only. That
            // rules out a bone being its own parent, and cycles, and gives each parent a lower
            // index than its child, which the skeleton's world update relies on. With root, arm
            // and hand in that order, a hand on the arm has index 2 and parent 1.
            if (!parent.empty()) {
                b.parent = data->findBone(parent);
                if (b.parent < 0)
                    refuseValue(at(p, "parent"), "unknown bone '" + parent + "' (parents come first)");
            }
            b.x = detail::readFloat(bones[i], p, "x", 0);
            b.y = detail::readFloat(bones[i], p, "y", 0);
            b.rotation = detail::readFloat(bones[i], p, "rotation", 0);
            b.scaleX = detail::readFloat(bones[i], p, "scaleX", 1);
            b.scaleY = detail::readFloat(bones[i], p, "scaleY", 1);
            data->bones_.push_back(std::move(b));
        }

        const auto& slots = detail::readArray(json, "", "slots");
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const std::string p = at("slots", i);
            detail::expectObject(slots[i], p, {"name", "bone", "attachment", "color"});
            SlotData s;
            s.name = detail::requireName(slots[i], p);
            if (data->findSlot(s.name) >= 0) refuseValue(at(p, "name"), "duplicate slot '" + s.name + "'");
            // Required, unlike a bone's parent: Skeleton::cornersOf indexes the bone list with it
            // unchecked.
            const std::string bone = detail::requireName(slots[i], p, "bone");
            s.bone = data->findBone(bone);
            if (s.bone < 0) refuseValue(at(p, "bone"), "unknown bone '" + bone + "'");
            s.attachment = detail::readString(slots[i], p, "attachment", "");
            s.color = detail::readColor(slots[i], p, "color", Color::white());
            data->slots_.push_back(std::move(s));
        }

        const auto attachments = json.find("attachments");
        // Without this section, attachment names in slots and skins are accepted unchecked.
        const bool regions = attachments != json.end() && !attachments->is_null();
        if (regions) readRegions(*attachments, data->attachments_);
        // With regions given, a name that none of them carries is a mistake the picture would hide.
        const auto expectRegion = [&](const std::string& attachment, const std::string& place) {
            if (regions && !attachment.empty() && !data->findAttachment(attachment))
                refuseValue(place, "unknown attachment '" + attachment + "'");
        };
        // The slots were read before the regions, so their attachment names can be checked only
        // now.
        for (std::size_t i = 0; i < data->slots_.size(); ++i)
            expectRegion(data->slots_[i].attachment, at(at("slots", i), "attachment"));

        if (auto it = json.find("skins"); it != json.end() && !it->is_null()) {
            if (!it->is_object())
                refuseValue("skins", std::string("expected an object, got ") + it->type_name());
            for (const auto& [skin, entries] : it->items()) {
                const std::string p = at("skins", skin.c_str());
                if (!entries.is_object())
                    refuseValue(p, std::string("expected an object, got ") + entries.type_name());
                // Creates the entry even for a skin that lists no slots, so that skin still exists
                // under its name.
                auto& map = data->skins_[skin];
                for (const auto& [slot, attachment] : entries.items()) {
                    if (data->findSlot(slot) < 0) refuseValue(p, "unknown slot '" + slot + "'");
                    if (!attachment.is_string()) refuseValue(at(p, slot.c_str()), "expected a string");
                    // An empty name passes and is stored: under this skin the slot shows nothing,
                    // whatever its setup attachment.
                    expectRegion(attachment.get<std::string>(), at(p, slot.c_str()));
                    map[slot] = attachment.get<std::string>();
                }
            }
        }
        // Read after the skins, since it has to name one of them.
        data->defaultSkin_ = detail::readString(json, "", "defaultSkin", "");
        if (!data->defaultSkin_.empty() && !data->hasSkin(data->defaultSkin_))
            refuseValue("defaultSkin", "unknown skin '" + data->defaultSkin_ + "'");

        const auto& animations = detail::readArray(json, "", "animations");
        data->animations_.reserve(animations.size());
        for (std::size_t i = 0; i < animations.size(); ++i) {
            const std::string p = at("animations", i);
            const auto& a = animations[i];
            detail::expectObject(a, p, {"name", "duration", "events", "bones"});
            Animation anim;
            anim.name = detail::requireName(a, p);
            // The built-in empty animation's name is taken too, because findAnimation answers it
            // before looking at the list.
            if (anim.name == emptyAnimationName || data->findAnimation(anim.name))
                refuseValue(at(p, "name"), "duplicate animation '" + anim.name + "'");
            if (!a.contains("duration")) refuseValue(p, "'duration' is required");
            anim.duration = detail::readFloat(a, p, "duration", 0);
            if (anim.duration < 0) refuseValue(at(p, "duration"), "must not be negative");
            // A duration of 0 is allowed, and so is minimumDuration itself; the values between
            // them are refused.
            if (anim.duration > 0 && anim.duration < minimumDuration)
                refuseValue(at(p, "duration"), "must be 0 or at least 0.001 s");
            const auto& events = detail::readArray(a, p, "events");
            for (std::size_t e = 0; e < events.size(); ++e) {
                const std::string ep = at(at(p, "events"), e);
                detail::expectObject(events[e], ep, {"name", "time", "int", "float", "string"});
                EventData ev;
                ev.name = detail::requireName(events[e], ep);
                ev.time = detail::readFloat(events[e], ep, "time", 0);
                // Both ends count as inside: in a 2 second animation, events at 0 and 2 pass and
                // one at 2.5 is refused. With a duration of 0, only time 0 is possible.
                if (ev.time < 0 || ev.time > anim.duration)
                    refuseValue(at(ep, "time"), "outside the animation");
                ev.intValue = detail::readInt(events[e], ep, "int", 0);
                ev.floatValue = detail::readFloat(events[e], ep, "float", 0);
                ev.stringValue = detail::readString(events[e], ep, "string", "");
                anim.events.push_back(std::move(ev));
            }
            // Events may be listed in any order, unlike keys. The stable sort keeps the file order
            // of events with the same time, so 0.5 (first), 0.2, 0.5 (second) becomes 0.2, 0.5
            // (first), 0.5 (second).
            std::stable_sort(anim.events.begin(), anim.events.end(),
                             [](const EventData& x, const EventData& y) { return x.time < y.time; });
            // One flag per bone, at the bone's index; it is set below for the bones that this
            // animation has keys for.
            anim.keyed.assign(data->bones_.size(), 0);
            if (auto it = a.find("bones"); it != a.end() && !it->is_null()) {
                const std::string bp = at(p, "bones");
                if (!it->is_object())
                    refuseValue(bp, std::string("expected an object, got ") + it->type_name());
                // nlohmann::json keeps object keys sorted, so the timelines come in order of bone
                // name rather than bone index; t.bone holds the index.
                for (const auto& [bone, channels] : it->items()) {
                    const std::string cp = at(bp, bone.c_str());
                    detail::expectObject(channels, cp, {"rotate", "translate", "scale"});
                    BoneTimeline t;
                    t.bone = data->findBone(bone);
                    if (t.bone < 0) refuseValue(cp, "unknown bone '" + bone + "'");
                    t.rotate = readKeys(channels, cp, "rotate", "angle", nullptr, 0);
                    t.translate = readKeys(channels, cp, "translate", "x", "y", 0);
                    t.scale = readKeys(channels, cp, "scale", "x", "y", 1);
                    // A bone listed without keys is dropped before its flag is set, so it counts
                    // as not keyed.
                    if (t.rotate.empty() && t.translate.empty() && t.scale.empty()) continue;
                    anim.keyed[t.bone] = 1;
                    anim.bones.push_back(std::move(t));
                }
            }
            data->animations_.push_back(std::move(anim));
        }

        // Read after the animations, since the pairs refer to them by name. The empty animation's
        // name is accepted too, so a pair can set the mix into or out of it.
        if (auto it = json.find("mix"); it != json.end() && !it->is_null()) {
            detail::expectObject(*it, "mix", {"default", "pairs"});
            data->defaultMix_ = detail::readFloat(*it, "mix", "default", 0);
            const auto& pairs = detail::readArray(*it, "mix", "pairs");
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                const std::string p = at("mix.pairs", i);
                detail::expectObject(pairs[i], p, {"from", "to", "duration"});
                const std::string from = detail::requireName(pairs[i], p, "from");
                const std::string to = detail::requireName(pairs[i], p, "to");
                if (!data->findAnimation(from))
                    refuseValue(at(p, "from"), "unknown animation '" + from + "'");
                if (!data->findAnimation(to)) refuseValue(at(p, "to"), "unknown animation '" + to + "'");
                // The key has a direction: a pair from "idle" to "run" says nothing about the way
                // back. If a pair is listed twice, the last one holds.
                data->pairMix_[{from, to}] = detail::readFloat(pairs[i], p, "duration", 0);
            }
        }
    } catch (const io::JsonError& e) {
        // The place and reason in the exception go into a warning with the file name, and the
        // partly filled data is released on return.
        io::warnRefused("SkeletonData", file, e);
        return nullptr;
    }
    // The empty animation keys no bone but gets the same layout as the loaded ones, so `keyed` can
    // be indexed by bone for either. This has to wait until the number of bones is known.
    data->empty_.keyed.assign(data->bones_.size(), 0);
    return data;
}

// Null when the name would leave the folder, the file cannot be read or its content is refused.
// The result is not kept here, so each successful call builds a new object.
std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& name) {
    return detail::loadDataFile<SkeletonData>("SkeletonData", "skeletons", name);
}

// Searches the list in order. During fromJson it sees just the bones added so far, which is what
// makes the parent check work.
int SkeletonData::findBone(std::string_view name) const {
    for (const auto& b : bones_)
        if (b.name == name) return b.index;
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == name) return static_cast<int>(i);
    return -1;
}

const RegionAttachment* SkeletonData::findAttachment(std::string_view name) const {
    auto it = attachments_.find(name);
    return it == attachments_.end() ? nullptr : &it->second;
}

// The pointer leads into this data object, so it is good only while the data is alive.
const Animation* SkeletonData::findAnimation(std::string_view name) const {
    if (name == emptyAnimationName) return &empty_;
    for (const auto& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

// A listed pair wins over the default, and a null on either side uses the default. With a default
// of 0.2 and 0.1 for "idle" to "run", idle to run gives 0.1, while run to idle and null to run
// give 0.2.
float SkeletonData::mixDuration(const Animation* from, const Animation* to) const {
    if (from && to) {
        auto it = pairMix_.find({from->name, to->name});
        if (it != pairMix_.end()) return it->second;
    }
    return defaultMix_;
}

} // namespace engine::anim
