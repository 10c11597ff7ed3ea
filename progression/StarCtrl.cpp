/*
 * Forwards a press on one star to its rating panel together with the star's index, and swaps the
 * star's picture when its lit state is set.
 */
#include "progression/StarCtrl.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "progression/RatePanel.h"

namespace Zanth {

void StarCtrl::Awake() {
    const engine::WeakRef<StarCtrl> self = this;
    if (engine::Button* b = button.Get()) {
        // The button must be assigned before Awake, or no press is heard; panel and idx are read
        // at press time, so they may be set later.
        b->onClick.Subscribe(*this, [self] {
            StarCtrl* star = self.Get();
            if (RatePanel* p = star ? star->panel.Get() : nullptr)
                p->ClickStar(star->idx);
        });
    }
}

void StarCtrl::SetLit(bool lit) {
    // The flag is kept even when there is no image to update.
    lit_ = lit;
    if (engine::Image* img = image.Get())
        img->sprite = imgSprits[lit ? 1 : 0];
}

}  // namespace Zanth
