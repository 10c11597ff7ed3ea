/*
 * Runs the leaderboard panel and its name pop-up. Enabling the panel pushes it on the screen stack
 * and calls UpdateInfo, which waits for RankingData's request to end or, if none was sent, goes on
 * at once; both ways lead to SetInfo, which copies the ranking, fills the rows, scrolls to the
 * player and has ShowMin refresh the profile texts. A typed name goes through OnInputNameFinish,
 * which leaves its verdict in isNameCorect and iptNameStr, to OnClickIptNameOk, which stores it
 * and asks for a new ranking. Wire has to run before the fight button and the name field respond.
 */
#include "progression/RankingPanel.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/locale/Localization.h"
#include "engine/platform/Network.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "net/AnalyticsCatalogue.h"
#include "net/CustomAnalytics.h"
#include "net/ServiceEndpoints.h"
#include "profile/TimeSpanManager.h"
#include "profile/UserData.h"
#include "progression/ItemforRank.h"
#include "progression/RankingData.h"
#include "shell/Singleton.h"

#include <algorithm>
#include <cstdint>

namespace Zanth {
namespace {

// The 45 punctuation marks a name loses, by code point.
constexpr char32_t kSpecial[] = {0x5B, 0x5D,   0x5E,   0x2A, 0xD7,   0x2015, 0x28,   0x29,   0x2F,
                                 0x24, 0x25,   0x7E,   0x21, 0x40,   0x2026, 0x26,   0xFFE5, 0x2014,
                                 0x2B, 0x3D,   0x3C,   0x3E, 0x300A, 0x300B, 0xFF01, 0x3F,   0xFF1F,
                                 0x3A, 0xFF1A, 0x2022, 0x60, 0xB7,   0x3001, 0x3002, 0xFF0C, 0xFF1B,
                                 0x2C, 0x2E,   0x3B,   0x22, 0x2018, 0x2019, 0x201C, 0x201D, 0x2D};

// Control and format characters (zero-width, bidirectional controls, byte-order mark, tags).
bool IsControlOrFormat(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

// One code point of UTF-8 starting at `i`, with its length; malformed bytes read as one unit of
// U+FFFD so they are dropped rather than split.
std::pair<char32_t, std::size_t> Decode(const std::string& s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 starts with 110, so 2. A stray continuation
    // byte matches no pattern and gives 0.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // The second test catches a sequence cut off by the end of the string, before the loop would
    // read past it.
    if (n == 0 || i + n > s.size())
        return {0xFFFD, 1};
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For C3 A9 that is 3, then (3 << 6) | 0x29 gives 0xE9.
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto cont = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is given up: with a length of 1 the caller looks at the next byte
        // afresh, so a valid character after a broken one survives.
        if ((cont >> 6) != 0x2)
            return {0xFFFD, 1};
        c = (c << 6) | (cont & 0x3F);
    }
    return {c, n};
}

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // A blank text must stop here, as substr throws when it is given npos as its start.
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsLoopback(const std::string& address) {
    // rfind with position 0 can match only at the very start, so each of these is a starts-with
    // test.
    return address.rfind("http://127.", 0) == 0 || address.rfind("http://localhost", 0) == 0 ||
           address.rfind("http://[::1]", 0) == 0;
}

std::string Replace(std::string text, const std::string& token, const std::string& value) {
    // Only the first occurrence is replaced; a text without the token comes back unchanged.
    const auto at = text.find(token);
    if (at != std::string::npos)
        text.replace(at, token.size(), value);
    return text;
}

}  // namespace

std::string RankingPanel::RemoveSpecialCharacter(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, n] = Decode(text, i);
        // Tab, line feed and carriage return count as control characters here as well, which is
        // why they are tested before drop is. "A", tab, "B!" becomes "A B".
        const bool drop = c == 0xFFFD || IsControlOrFormat(c) ||
                          std::find(std::begin(kSpecial), std::end(kSpecial), c) != std::end(kSpecial);
        // Tab, line feed and the other white-space controls become a plain space: still white space.
        if (c == '\t' || c == '\n' || c == '\r')
            out += ' ';
        else if (!drop)
            out.append(text, i, n);
        i += n;
    }
    return out;
}

std::size_t RankingPanel::CharacterCount(const std::string& text) {
    std::size_t count = 0;
    // Steps by whole code points, so "é" counts as one although it takes two bytes. Decode returns
    // a length of at least 1, so the loop always moves on.
    for (std::size_t i = 0; i < text.size(); ++count)
        i += Decode(text, i).second;
    return count;
}

void RankingPanel::Wire() {
    // Registered while still hidden: the menu's button asks before the panel was ever shown.
    context_->services.rankingBoard.Set(*this, this);
    if (engine::Button* fight = btnFight.Get())
        fight->onClick.Subscribe(*this, [this] { StartGame(); });
    if (engine::InputField* field = iptName.Get())
        field->onEndEdit.Subscribe(*this, [this](const std::string& text) { OnInputNameFinish(text); });
    if (engine::GameObject* pop = iptNamePanel.Get())
        pop->SetActive(false);
}

void RankingPanel::ShowRankingBoard() {
    gameObject().SetActive(true);
}

void RankingPanel::OnEnable() {
    if (context_->screens)
        context_->screens->Push(*this, *this);
    // Switched off for as long as the board is enabled; OnDisable turns it on again, so the two
    // calls have to stay paired.
    context_->services.ownAd->SetOwnADState(false);
    UpdateInfo();
    if (auto* layout = transContent.Get()
                           ? transContent->gameObject().GetComponent<engine::VerticalLayoutGroup>()
                           : nullptr)
        layout->padding.bottom = context_->services.banner->BannerAtBottom() ? 150.0f : 6.0f;
    Singleton<CustomAnalytics>::Instance().Event(AnalyticsCatalogue::RankingPanelOpenCount);
}

void RankingPanel::OnDisable() {
    if (context_->screens)
        context_->screens->Remove(*this);
    context_->services.ownAd->SetOwnADState(true);
    UserData::Instance().RefreshLastValue();
}

bool RankingPanel::Reachable() const {
    // With the service embedded on this machine, the loopback answer is the network.
    const std::string& base = RankingData::Instance().baseUrl.empty() ? ServiceEndpoints::Current().service
                                                                      : RankingData::Instance().baseUrl;
    return engine::Network::Reachability() || IsLoopback(base);
}

void RankingPanel::UpdateInfo() {
    if (Reachable()) {
        // The answer may come after the panel is gone, so the callback holds it weakly and gives
        // up if it cannot be reached.
        const engine::WeakRef<RankingPanel> self = this;
        if (RankingData::Instance().Load([self] {
                RankingPanel* panel = self.Get();
                if (!panel)
                    return;
                // The embedded service counts as the network, so a dead one is what offline looks like.
                if (RankingData::Instance().lastLoadFailed && panel->gameObject().activeInHierarchy())
                    panel->ShowTip(notInternetHint);
                panel->SetInfo();
            }))
            return;
    } else {
        ShowTip(notInternetHint);
    }
    // Reached when offline or when the rate limit skipped the request. When one was sent, the
    // callback does this instead.
    SetInfo();
}

void RankingPanel::SetInfo() {
    // The board may have been closed while the request was under way; the next OnEnable refreshes
    // it anyway.
    if (!gameObject().activeInHierarchy())
        return;
    const Ranking* current = RankingData::Instance().GetRanking();
    ranking = current ? std::optional<Ranking>(*current) : std::nullopt;
    if (ranking && !ranking->list.empty()) {
        engine::RectTransform* content = transContent.Get();
        if (itemObj && content) {
            // Rows are only added, never destroyed, so the pool keeps the size of the longest list
            // so far. The entry is stored even if the copy has no ItemforRank, or the loop would
            // not end.
            while (rows_.size() < ranking->list.size()) {
                engine::GameObject& copy = scene().Instantiate(itemObj, &content->gameObject());
                rows_.emplace_back(copy.GetComponent<ItemforRank>());
            }
            const std::string& self = UserData::Instance().SelfData().UserId;
            for (std::size_t i = 0; i < rows_.size(); ++i) {
                if (ItemforRank* row = rows_[i].Get()) {
                    // Rows beyond the list get null, which hides them: after a list of 50, one of
                    // 30 hides rows 30 to 49.
                    const Item* item = i < ranking->list.size() ? &ranking->list[i] : nullptr;
                    row->Show(item, item && item->userId == self);
                }
            }
            // Applied once each row has been shown or hidden, so the layout works on the final
            // set.
            if (auto* layout = content->gameObject().GetComponent<engine::VerticalLayoutGroup>())
                layout->Apply();
            ScrollToPlayer(*content, self);
        }
    }
    // Outside the list check, so the player's own texts are refreshed even when there is no
    // ranking to show.
    ShowMin();
}

void RankingPanel::ScrollToPlayer(engine::RectTransform& content, const std::string& self) {
    engine::GameObject* view = content.gameObject().parent();
    auto* scroll = view ? view->GetComponent<engine::ScrollRect>() : nullptr;
    // At least two rows are needed: the division below is by the size less one.
    if (!scroll || !ranking || ranking->list.size() < 2)
        return;
    const auto& list = ranking->list;
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const Item& item) { return item.userId == self; });
    // The player's own row in view when it is there; else the top of the board.
    const float at =
        it == list.end() ? 0.0f : static_cast<float>(it - list.begin()) / static_cast<float>(list.size() - 1);
    // The position counts from the bottom, so it is turned round: the first row gives 1, the last
    // 0, and index 3 of 11 gives 1 - 3/10 = 0.7.
    scroll->SetNormalizedPosition({0.0f, 1.0f - at});
}

void RankingPanel::ShowMin() {
    const UserInfo& info = UserData::Instance().SelfData();
    const std::string rank = std::to_string(info.Ranking);
    if (engine::Text* t = txtLv.Get())
        t->text = "Lv:" + rank;
    if (engine::Text* t = txtCurRank.Get())
        t->text = engine::Localization::Translate(curRankingHint, curRankingHint) + rank;
    if (engine::Text* t = txtLastBeyond.Get())
        t->text = Replace(engine::Localization::Translate(beyongHint, beyongHint), "{0}",
                          std::to_string(info.LastBeyond));
    if (engine::Text* t = txtName.Get())
        t->text = info.Name.empty() ? std::string() : "NAME:" + info.Name;
    if (engine::GameObject* ico = IptNameIco.Get())
        ico->SetActive(!info.isHadSetName);
}

// Only puts the board away, which uncovers the menu; no match is started from here.
void RankingPanel::StartGame() {
    gameObject().SetActive(false);
}

void RankingPanel::OnClickBack() {
    gameObject().SetActive(false);
}

void RankingPanel::OnClickIptName() {
    // The icon's active state doubles as permission to edit: ShowMin hides it once the profile has
    // isHadSetName, and from then on this click does nothing.
    engine::GameObject* ico = IptNameIco.Get();
    if (!ico || !ico->activeSelf())
        return;
    if (engine::InputField* field = iptName.Get())
        field->SetTextWithoutNotify(UserData::Instance().SelfData().Name);
    if (engine::GameObject* pop = iptNamePanel.Get())
        pop->SetActive(true);
}

void RankingPanel::OnInputNameFinish(const std::string& text) {
    if (Trim(text).empty())
        return;
    // Cleared before the checks, so a name refused for its length cannot leave an earlier one
    // marked as accepted.
    isNameCorect = false;
    const std::string clean = RemoveSpecialCharacter(text);
    const std::size_t length = CharacterCount(clean);
    // Counted in code points after the marks are dropped, with 3 and 16 both allowed: "a-b"
    // shrinks to "ab" and is refused.
    if (length < 3 || length > 16) {
        ShowTip(kIllegalNameTip);
        return;
    }
    isNameCorect = true;
    iptNameStr = Trim(clean);
}

void RankingPanel::OnClickIptNameOk() {
    // Committing what is typed: the field's end of edit may not have come yet.
    if (engine::InputField* field = iptName.Get(); field && !field->text().empty() && !isNameCorect)
        OnInputNameFinish(field->text());
    // The flag alone is not enough: "- - - -" is filtered down to three spaces, which pass the
    // length check and are then trimmed to nothing.
    if (!isNameCorect || iptNameStr.empty()) {
        ShowTip(kInvalidNameTip);
        return;
    }
    // Has to come before UpdateInfo, because Load fills its form with the name held in the
    // profile.
    UserData::Instance().SetUserName(iptNameStr);
    // The new name reaches the service (and the player's row) now, not after the refresh interval.
    TimeSpanManager::Instance().RemoveKey(RankingData::kFrequencyKey);
    UpdateInfo();
    if (engine::GameObject* pop = iptNamePanel.Get())
        pop->SetActive(false);
}

void RankingPanel::OnClickIptNameCancel() {
    if (engine::GameObject* pop = iptNamePanel.Get())
        pop->SetActive(false);
}

std::vector<ItemforRank*> RankingPanel::ActiveRows() const {
    std::vector<ItemforRank*> out;
    for (const auto& ref : rows_) {
        // Pooled rows that the current list does not need remain in rows_ but inactive, so they
        // are left out here.
        if (ItemforRank* row = ref.Get(); row && row->gameObject().activeSelf())
            out.push_back(row);
    }
    return out;
}

bool RankingPanel::OnAction(engine::GameAction action) {
    // Pause closes one layer at a time: the name pop-up if it is open, otherwise the whole board.
    if (action == engine::GameAction::Pause) {
        engine::GameObject* pop = iptNamePanel.Get();
        if (pop && pop->activeSelf())
            OnClickIptNameCancel();
        else
            OnClickBack();
    }
    return true;
}

bool RankingPanel::OnPointer(const engine::PointerEvent& /*event*/) {
    return true;
}

void RankingPanel::ShowTip(const std::string& text) {
    engine::Log::Info("{}", text);
    context_->services.tips->ShowTips(text);
}

}  // namespace Zanth
