#pragma once
// AddChild: keeps a pool of list entries under a parent. Makes sure `parent` has at least `count`
// children carrying component T (building copies from `templ` as needed, each at local position 0 and
// scale 1), resets their position and scale when `isReset`, shows the first `count` and hides the rest,
// and returns all their components in child order.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <vector>

template <typename T>
std::vector<T*> AddChild(engine::GameObject& parent, const engine::Template& templ, int count, bool isReset) {
    std::vector<T*> items;
    for (engine::GameObject* child : parent.children()) {
        if (T* c = child->GetComponent<T>())
            items.push_back(c);
    }
    while (static_cast<int>(items.size()) < count) {
        engine::GameObject& copy = parent.scene().Instantiate(templ, &parent);
        copy.transform().SetLocalPosition(glm::vec3(0.0f));
        copy.transform().SetLocalScale(glm::vec3(1.0f));
        T* c = copy.GetComponent<T>();
        if (!c)
            break;  // a template without the component cannot fill the list
        items.push_back(c);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        engine::GameObject& o = items[i]->gameObject();
        if (o.parent() != &parent)
            o.SetParent(&parent, false);
        if (isReset) {
            o.transform().SetLocalPosition(glm::vec3(0.0f));
            o.transform().SetLocalScale(glm::vec3(1.0f));
        }
        o.SetActive(static_cast<int>(i) < count);
    }
    return items;
}
