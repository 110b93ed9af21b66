#pragma once

#include <string>

#include "engine/base/Result.h"
#include "net/protocol/Json.h"

// The shell's settings asset "Settings/ShellSettings": the two web sites the reachability
// probes ask and how long a probe waits.
struct ShellSettings {
    // HTTPS addresses of two large public web sites.
    std::string ProbeAddress = "https://www.wikipedia.org/";
    std::string ProbeAddressBD = "https://www.debian.org/";
    // Seconds a single-site probe waits for its answer.
    int ProbeTimeoutSeconds = 2;

    // Missing fields keep their defaults; a field of the wrong type, or a time-out below 1, is an
    // error.
    static engine::Result<ShellSettings> FromJson(const nlohmann::json& json);
    // The asset from the resources as they stand now, or the defaults (with a logged error) when
    // it is missing or unreadable.
    static ShellSettings Load();
};
