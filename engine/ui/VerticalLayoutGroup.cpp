/*
 * Stacks the active children that have a RectTransform in two passes: the first pins them to the
 * top edge and sums the content height, the second positions them while moving y down. The group
 * may resize in between, so the size used for alignment is read after that.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

void VerticalLayoutGroup::Apply() {
    RectTransform* own = gameObject().GetComponent<RectTransform>();
    if (!own)
        return;
    std::vector<RectTransform*> items;
    for (GameObject* child : gameObject().children()) {
        if (!child->activeSelf())
            continue;
        if (RectTransform* rt = child->GetComponent<RectTransform>())
            items.push_back(rt);
    }
    float content = padding.top + padding.bottom;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // With both y anchors equal, sizeDelta.y is the child's full height.
        items[i]->anchorMin.y = 1.0f;
        items[i]->anchorMax.y = 1.0f;
        content += items[i]->sizeDelta.y + (i > 0 ? spacing : 0.0f);
    }
    if (fitHeightToContent)
        own->SetSize({own->size().x, content});

    const glm::vec2 size = own->size();
    const float ha = HorizontalAlignment(childAlignment);
    // Top edge of the next child, negative downward: height 300, content 180, top padding 10 and a
    // factor of 0.5 give -70.
    float y =
        -padding.top - (size.y - content) * (fitHeightToContent ? 0.0f : VerticalAlignment(childAlignment));
    for (RectTransform* rt : items) {
        const float h = rt->sizeDelta.y;
        float x = 0.0f;
        if (controlChildWidth) {
            rt->anchorMin.x = 0.0f;
            rt->anchorMax.x = 1.0f;
            rt->sizeDelta.x = -(padding.left + padding.right);
            // Padding of 10 left and 30 right with pivot 0.5 gives a width delta of -40 and x of
            // -10, which leaves exactly those margins.
            x = padding.left - rt->pivot.x * (padding.left + padding.right);
        } else {
            rt->anchorMin.x = ha;
            rt->anchorMax.x = ha;
            const float w = rt->sizeDelta.x;
            const float left = padding.left + (size.x - padding.left - padding.right - w) * ha;
            x = left - ha * size.x + rt->pivot.x * w;
        }
        rt->SetAnchoredPosition({x, y - (1.0f - rt->pivot.y) * h});
        y -= h + spacing;
    }
}

}  // namespace engine
