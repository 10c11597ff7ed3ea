#pragma once
// Event<Args...>: a multicast callback. Subscribers are called in subscription order; raising with no
// subscribers is fine; a handler may subscribe or unsubscribe (itself or others) during a raise:
// removed handlers are not called again, handlers added during a raise are first called on the next one.
// A subscription may name an owner object: it ends by itself once the owner is destroyed, so a
// component that listens never has to remember to unsubscribe.

#include "engine/core/Object.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Handler handler) {
        Token token = ++lastToken_;
        entries_.push_back(std::make_shared<Entry>(Entry{token, std::move(handler), true, false, {}}));
        return token;
    }

    /// Subscribes for as long as `owner` lives; the handler is never called after the owner is gone.
    Token Subscribe(const Object& owner, Handler handler) {
        Token token = ++lastToken_;
        entries_.push_back(
            std::make_shared<Entry>(Entry{token, std::move(handler), true, true, owner.Handle()}));
        return token;
    }

    void Unsubscribe(Token token) {
        for (auto& e : entries_) {
            if (e->token == token)
                e->alive = false;
        }
        if (raising_ == 0)
            Compact();
    }

    void Clear() {
        for (auto& e : entries_)
            e->alive = false;
        if (raising_ == 0)
            Compact();
    }

    void operator()(Args... args) { Raise(args...); }

    void Raise(Args... args) {
        // An index walk, no copy of the list: while any raise runs, removed entries are only marked
        // and new ones go past `count`, so each entry (held by its own pointer) stays put.
        ++raising_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = *entries_[i];
            if (e.alive && e.owned && Object::Resolve(e.owner) == nullptr)
                e.alive = false;
            if (e.alive)
                e.handler(args...);
        }
        if (--raising_ == 0)
            Compact();
    }

    /// Live subscriptions (those whose owner has gone are not counted).
    std::size_t Count() const {
        return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
            return e->alive && (!e->owned || Object::Resolve(e->owner) != nullptr);
        }));
    }

  private:
    struct Entry {
        Token token;
        Handler handler;
        bool alive;
        bool owned;
        HandleId owner;
    };

    void Compact() {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->alive; }),
            entries_.end());
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    Token lastToken_ = 0;
    int raising_ = 0;
};

}  // namespace engine
