#pragma once
// ContactListener2D: Box2D's begin/end contact callbacks. They run inside the step (or inside a fixture
// or body removal), when the world is locked, so they only record events for the dispatcher.

#include <box2d/box2d.h>

namespace engine {

class ContactDispatcher2D;

class ContactListener2D : public b2ContactListener {
  public:
    explicit ContactListener2D(ContactDispatcher2D& dispatcher) : dispatcher_(dispatcher) {}

    void BeginContact(b2Contact* contact) override { Record(*contact, true); }
    void EndContact(b2Contact* contact) override { Record(*contact, false); }

  private:
    void Record(b2Contact& contact, bool begin);

    ContactDispatcher2D& dispatcher_;
};

}  // namespace engine
