// Whole runs of the game with --login against the server stand-in: nothing secret that either
// side used reaches the output of the game or of the stand-in.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "net/protocol/Protocol.h"
#include "tests/app/AppProcesses.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

class LoginSecretsTest : public ::testing::Test {
protected:
    LoginSecretsTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "app-login-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            dir = pattern;
        }
    }
    ~LoginSecretsTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The values of the signing settings the game and the stand-in share.
    static std::set<std::string> SettingsSecrets() {
        const auto framework = ReadJson(std::string(TEST_ASSETS_DIR) + "/Settings/QovFWSettings.json");
        const auto sdk = ReadJson(std::string(TEST_ASSETS_DIR) + "/Settings/VerumoSettings.json");
        const std::string loginConstant = framework.value("LoginConstant", "");
        return {framework.value("Key", ""), loginConstant, VerumoFW::Protocol::Md5(loginConstant),
                framework.value("ObjectFileKey", ""), sdk.value("andAdjustToken", "")};
    }
    // What the requests the stand-in received carried that only the two sides may know: the
    // account password, the session secret, the save password, every signature, and a piece of
    // each cloud save (it holds the record, password and all).
    std::set<std::string> RequestSecrets(std::set<std::string>& kinds) const {
        std::set<std::string> secrets;
        std::ifstream lines(dir / "standin" / "requests.jsonl");
        for (std::string line; std::getline(lines, line);) {
            const auto request = nlohmann::json::parse(line, nullptr, false);
            const auto& query = request["query"];
            for (const char* key : {"pass", "secret", "pwd", "gamedata_pwd", "sign", "lver", "token"}) {
                if (query.contains(key) && !query[key].get<std::string>().empty()) {
                    secrets.insert(query[key].get<std::string>());
                    kinds.insert(key);
                }
            }
            const std::string body = request.value("body", "");
            if (body.rfind("gamedata_data=", 0) == 0) {
                // Past the blob's constant gzip header.
                secrets.insert(VerumoFW::Protocol::UrlDecode(body.substr(14)).substr(16, 24));
                kinds.insert("gamedata_data");
            }
        }
        return secrets;
    }

    std::filesystem::path dir;
};

TEST_F(LoginSecretsTest, NoSecretReachesTheOutputOfTheGameOrTheStandin) {
    ASSERT_FALSE(dir.empty());
    StandinServer standin(dir / "standin");
    ASSERT_GT(standin.port(), 0) << standin.Output();
    const std::string run = "--headless --seconds 6 --login --servers 127.0.0.1:" + std::to_string(standin.port());

    // A new device: the account is registered and the first cloud save uploaded.
    const AppRun first = RunApp(run + " --data-dir " + (dir / "first").string());
    EXPECT_EQ(first.status, 0);
    EXPECT_NE(first.output.find("Login chain: first cloud save"), std::string::npos) << first.output;
    // A second device of the same guest takes the cloud save over. Its login reply carries a
    // session token the test knows.
    const std::string token = "tok" + VerumoFW::Protocol::Md5(dir.string()).substr(0, 20);
    ASSERT_TRUE(standin.Reply("/user.html?act=login", R"({"code":1,"t":")" + token +
                                                          R"(","sid":"1000","scode":"s2","country":"US","continent":"NA"})"));
    const AppRun second = RunApp(run + " --data-dir " + (dir / "second").string());
    EXPECT_EQ(second.status, 0);
    EXPECT_NE(second.output.find("Login chain: the cloud save replaces the new local record"), std::string::npos)
        << second.output;

    std::set<std::string> kinds;
    std::set<std::string> secrets = RequestSecrets(kinds);
    EXPECT_EQ(kinds, (std::set<std::string>{"gamedata_data", "gamedata_pwd", "lver", "pass", "secret", "sign"}));
    const std::set<std::string> settings = SettingsSecrets();
    secrets.insert(settings.begin(), settings.end());
    secrets.insert(token);
    const std::string outputs[] = {first.output, second.output, standin.Output()};
    const char* const names[] = {"the first run", "the second run", "the stand-in"};
    for (const std::string& secret : secrets) {
        ASSERT_GE(secret.size(), 8u) << secret;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(outputs[i].find(secret), std::string::npos) << "\"" << secret << "\" in " << names[i];
        }
    }
}

}  // namespace
