// Child process of the profile restart test: one run of the game's start-up as far as the profile goes.
// argv: data folder, assets folder, then optional steps ("coins N", "skin ID PRICE", "name TEXT").
// Prints "coins=<n> skins=<a,b,...> name=<name> id=<user id>" for the profile as it stands at the end.

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "profile/UserData.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    engine::Log::SetConsoleEnabled(false);
    engine::DataFolder::Set(argv[1]);
    engine::Resources::SetRoot(argv[2]);
    if (!engine::PlayerPrefs::OpenDefault())
        return 3;
    Zanth::UserData& data = Zanth::UserData::Instance();
    data.Load();
    for (int i = 3; i < argc; ++i) {
        const std::string step = argv[i];
        if (step == "coins" && i + 1 < argc) {
            data.AddCoins(std::stoi(argv[++i]), true, false);
        } else if (step == "skin" && i + 2 < argc) {
            const int id = std::stoi(argv[++i]);
            data.BuySkinByCoin(id, std::stoi(argv[++i]), false);
        } else if (step == "name" && i + 1 < argc) {
            data.SetUserName(argv[++i]);
        } else {
            return 4;
        }
    }
    const Zanth::UserInfo& info = data.SelfData();
    std::string skins;
    for (int id : info.GotSkins)
        skins += (skins.empty() ? "" : ",") + std::to_string(id);
    std::printf("coins=%d skins=%s name=%s id=%s\n", info.CoinCount, skins.c_str(), info.Name.c_str(),
                info.UserId.c_str());
    engine::PlayerPrefs::Close();
    return 0;
}
