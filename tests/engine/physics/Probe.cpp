/*
 * Appends a line of text for each callback to one list shared by all probes, so a test can check
 * the order of events across objects. Lines read label:event or label:event:other, such as
 * "T:triggerEnter:K".
 */
#include "Probe.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"

namespace physicstest {

using namespace engine::physics;

ENGINE_REGISTER(Probe)

std::vector<std::string>& trace() {
    // Built on first use and returned by reference, so a test can clear it between phases.
    static std::vector<std::string> t;
    return t;
}

std::vector<std::string> enterAndExit() {
    std::vector<std::string> out;
    // Filters by substring over the whole line, so labels and object names must not contain "Stay"
    // or "update".
    for (const std::string& s : trace())
        if (s.find("Stay") == std::string::npos && s.find("fixedUpdate") == std::string::npos &&
            s.find("update") == std::string::npos)
            out.push_back(s);
    return out;
}

void Probe::note(const std::string& what, const Collider2D* other) {
    trace().push_back(label + ":" + what + (other ? ":" + other->name() : std::string()));
}

void Probe::fixedUpdate() {
    if (noteFixedUpdate) note("fixedUpdate", nullptr);
}
void Probe::update() {
    if (noteFixedUpdate) note("update", nullptr);
}
void Probe::onTriggerEnter(Collider2D& other) { note("triggerEnter", &other); }
void Probe::onTriggerStay(Collider2D& other) { note("triggerStay", &other); }
void Probe::onTriggerExit(Collider2D& other) { note("triggerExit", &other); }
void Probe::onCollisionEnter(const Collision2D& c) {
    // The name is copied as text, so it stays readable after the other object is gone.
    collisions.push_back(
        {c.collider->name(), c.otherCollider, c.body, c.otherBody, c.contacts, c.relativeVelocity});
    note("collisionEnter", c.collider);
}
void Probe::onCollisionStay(const Collision2D& c) {
    stayContacts.push_back(c.contactCount());
    note("collisionStay", c.collider);
}
void Probe::onCollisionExit(const Collision2D& c) { note("collisionExit", c.collider); }
void Probe::onPointerClick() { note("click", nullptr); }

} // namespace physicstest
