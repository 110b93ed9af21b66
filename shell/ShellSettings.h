#pragma once

#include <string>

#include "engine/base/Result.h"
#include "net/protocol/Json.h"

// The shell's settings asset "Settings/ShellSettings": the two web sites the reachability
// probes ask, how long a probe waits, and the longest sound clip the game decodes.
struct ShellSettings {
    // HTTPS addresses of two large public web sites.
    std::string ProbeAddress = "https://www.wikipedia.org/";
    std::string ProbeAddressBD = "https://www.debian.org/";
    // Seconds a single-site probe waits for its answer.
    int ProbeTimeoutSeconds = 2;
    // Seconds of sound a decoded clip may hold at most (engine::AudioClip::SetMaxSeconds).
    int MaxClipSeconds = 600;

    // Missing fields keep their defaults; a field of the wrong type, or a time-out or clip length
    // below 1, is an error.
    static engine::Result<ShellSettings> FromJson(const nlohmann::json& json);
    // The asset from the resources as they stand now, or the defaults (with a logged error) when
    // it is missing or unreadable.
    static ShellSettings Load();
};
