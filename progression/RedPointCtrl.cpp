/*
 * Shows or hides a menu dot by following one manager's event. OnEnable looks up the source for the
 * dot's type, subscribes and copies the current state; OnDisable undoes the subscription if that
 * source still exists.
 */
#include "progression/RedPointCtrl.h"

#include "engine/core/GameObject.h"
#include "progression/Daily7SignManager.h"
#include "progression/TaskManager.h"

namespace {

// The live manager's dot event and state for `type`; nothing for None. With `make` false a manager
// that does not exist (a test reset it) is not made again.
struct DotSource {
    engine::Event<bool>* event = nullptr;
    bool state = false;
};

DotSource Source(RedPointType type, bool make) {
    switch (type) {
        case RedPointType::Task:
            if (!make && !TaskManager::HasInstance())
                return {};
            return {&TaskManager::Instance().ActOnTaskRedStateChange, TaskManager::Instance().isRedNeedSet};
        case RedPointType::CheckIn:
            if (!make && !Daily7SignManager::HasInstance())
                return {};
            return {&Daily7SignManager::Instance().ActOnSignRedStateChange,
                    Daily7SignManager::Instance().isRedNeedSet};
        case RedPointType::None:
            break;
    }
    return {};
}

}  // namespace

void RedPointCtrl::SetRedPointState(bool state) {
    if (gameObject().childCount() > 0)
        gameObject().GetChild(0)->SetActive(state);
}

bool RedPointCtrl::PictureShown() const {
    return gameObject().childCount() > 0 && gameObject().GetChild(0)->activeSelf();
}

void RedPointCtrl::OnEnable() {
    // Enabling may create the manager. A type of None yields no event and leaves the picture as it
    // is.
    const DotSource source = Source(redPointType, true);
    if (!source.event)
        return;
    source_ = source.event;
    token_ = source_->Subscribe(*this, [this](bool on) { SetRedPointState(on); });
    // The event only brings later changes, so the present state has to be applied by hand.
    SetRedPointState(source.state);
}

void RedPointCtrl::OnDisable() {
    // The saved pointer is compared, not followed: after a manager reset it may point to a
    // destroyed event, and unsubscribing through it would be invalid.
    if (source_ && Source(redPointType, false).event == source_)
        source_->Unsubscribe(token_);
    source_ = nullptr;
    token_ = 0;
}
