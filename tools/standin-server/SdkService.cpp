/*
 * Wraps the SDK server in a service whose two callbacks hold it by reference; `control` is not set
 * here, so ServiceControl passes this service over when it offers control requests around.
 */
#include "tools/standin-server/SdkService.h"

namespace standin {

void AddSdkService(StandinServer& server, SdkServer& sdk, const SdkServer::Settings& settings) {
    StandinServer::Service service;
    service.host = settings.host;
    service.salt = settings.salt;
    service.knows = [&sdk](const std::string& target) { return sdk.Knows(target); };
    service.answer = [&sdk](const std::string& target, const StandinServer::Pairs& query,
                            const StandinServer::Pairs& body) { return sdk.Answer(target, query, body); };
    server.AddService(std::move(service));
}

}  // namespace standin
