#include "tools/standin-server/SdkService.h"

namespace standin {

void AddSdkService(StandinServer& server, SdkServer& sdk, StandinClock& clock,
                   const SdkServer::Settings& settings) {
    StandinServer::Service service;
    service.host = settings.host;
    service.salt = settings.salt;
    service.knows = [&sdk](const std::string& target) { return sdk.Knows(target); };
    service.answer = [&sdk](const std::string& target, const StandinServer::Pairs& query,
                            const StandinServer::Pairs& body) { return sdk.Answer(target, query, body); };
    service.control = [&clock](const std::string& what, const StandinServer::Pairs& form, int& status,
                               std::string& answer) {
        if (what != "clock") {
            return false;
        }
        status = clock.Control(form, answer) ? 200 : 400;
        return true;
    };
    service.reset = [&clock] { clock.Reset(); };
    server.AddService(std::move(service));
}

}  // namespace standin
