#pragma once
// The game's own session opened on the menu over the shipped assets, with a fake ad service the test
// steers, the browser replaced by a recorder, and the analytics records read back.

#include "FakeAds.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/platform/LinkOpener.h"
#include "menu/MenuFixture.h"
#include "net/CustomAnalytics.h"
#include "net/FireAnalytices.h"
#include "progression/FreeCoinItem.h"
#include "progression/RatePanel.h"
#include "progression/RewardUIController.h"
#include "shell/WholeGameCtrl.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace progressiontest {

class RewardsFixture : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        Zanth::RatePanel::ResetForTests();
        engine::LinkOpener::SetOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        MenuFixture::SetUp();
        Attach();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        engine::LinkOpener::SetOpenerForTests(nullptr);
        Zanth::RatePanel::ResetForTests();
    }
    /// A new run over the same data folder, with the fake ads registered again.
    void NewRun() {
        Restart();
        Attach();
    }
    void Attach() {
        ads = &session->scene().CreateObject("FakeAds").AddComponent<FakeAds>();
        Gm().context().services.ads.Set(*ads, ads);
        // The standard analytics service drops what comes before it is ready.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!FireAnalytices::sdkReady.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames(1);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    static std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<nlohmann::json> Custom() const { return Lines(data.Path() / CustomAnalytics::kFileName); }
    /// The standard service's view points, in order.
    std::vector<std::string> ViewPoints() const {
        std::vector<std::string> out;
        for (const auto& line : Lines(data.Path() / FireAnalytices::kFileName))
            if (line.value("event", "") == "view_item")
                out.push_back(line.value("item_name", ""));
        return out;
    }
    static int Coins() { return Zanth::UserData::Instance().SelfData().CoinCount; }

    RewardUIController& Popup() {
        return *WholeGameCtrl::Instance()->GetUIRoot().GetComponentInChildren<RewardUIController>(true);
    }
    FreeCoinItem& Card() {
        return *WholeGameCtrl::Instance()->GetUIRoot().GetComponentInChildren<FreeCoinItem>(true);
    }

    FakeAds* ads = nullptr;
    std::vector<std::string> opened;
};

}  // namespace progressiontest
