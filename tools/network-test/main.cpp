// vandrelis-network-test: tries the two main-quest calls against a game server on this machine and prints
// their result codes. `vandrelis-network-test --user-sn N --stage ID [--server HOST:PORT]
// [--version-data FILE]`; the server defaults to 127.0.0.1:3456, the version table to the sample data set's.
#include <fmt/format.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "data/master/ClientVersionData.h"
#include "platform/async/Delay.h"
#include "platform/async/Launch.h"
#include "platform/core/GameObject.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/format/NumberParse.h"
#include "platform/log/Log.h"
#include "tools/network-test/NetworkTest.h"

namespace {

struct Options {
    std::string Host = "127.0.0.1";
    int Port = NetworkTest::kPort;
    std::string UserSN;
    std::string Stage;
    std::string VersionData = "assets/master/VersionData.json";
};

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i];
        const std::string value = argv[i + 1];
        if (arg == "--server") {
            const auto colon = value.rfind(':');
            int32_t port = 0;
            if (colon == std::string::npos || colon == 0 ||
                !plat::format::TryParseInt32(std::string_view(value).substr(colon + 1), port) || port <= 0 ||
                port > 65535)
                return std::nullopt;
            o.Host = value.substr(0, colon);
            o.Port = port;
        } else if (arg == "--user-sn") {
            o.UserSN = value;
        } else if (arg == "--stage") {
            o.Stage = value;
        } else if (arg == "--version-data") {
            o.VersionData = value;
        } else {
            return std::nullopt;
        }
    }
    if (argc % 2 == 0 || o.UserSN.empty() || o.Stage.empty()) return std::nullopt;
    return o;
}

// The envelopes of game calls carry the patch version of the version table.
bool LoadVersionTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    try {
        ClientVersionData::LoadText(text.str());
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("vandrelis-network-test: {}", e.what()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = Parse(argc, argv);
    if (!options) {
        std::fputs("usage: vandrelis-network-test --user-sn N --stage ID [--server HOST:PORT] [--version-data FILE]\n",
                   stderr);
        return 2;
    }
    plat::EngineConfig config;
    config.mode = plat::EngineMode::Realtime;
    config.consoleLog = true;
    config.appData = "run-data/network-test";
    plat::Engine::Start(config);
    if (!LoadVersionTable(options->VersionData)) {
        plat::log::Error("vandrelis-network-test: no version table at " + options->VersionData);
        plat::Engine::Stop();
        return 1;
    }

    auto object = plat::GameObject::Create("NetworkTest");
    auto userSN = plat::GameObject::Create("UserSNText")->AddComponent<plat::InputField>();
    userSN->SetText(options->UserSN);
    auto stage = plat::GameObject::Create("StageIDText")->AddComponent<plat::InputField>();
    stage->SetText(options->Stage);
    auto state = plat::GameObject::Create("StateText")->AddComponent<plat::Text>();
    auto test = object->AddComponent<NetworkTest>();
    test->UserSNText = userSN;
    test->host = options->Host;
    test->port = options->Port;

    auto job = plat::Launch([&]() -> plat::Task<> {
        auto started = plat::NextFrame();  // the component reads the serial number when it starts
        co_await started;
        // Calls go out while the channel connects; one that cannot reach the server fails at once.
        test->Connect(state).Forget();
        auto start = test->MainQuestStart(stage);
        co_await start;
        auto end = test->MainQuestEnd();
        co_await end;
        plat::Application::Quit();
    });
    plat::Engine::RunRealtime();
    plat::Engine::Stop();
    return job.IsCompleted() ? 0 : 1;
}
