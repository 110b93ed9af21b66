#pragma once

#include <string>

// Attribution from the SDK start answer. Written on the game thread when that answer runs
// (never on an SDK thread), so any game-thread reader sees it whole.
struct QovSDKInfo {
    static inline bool isInited = false;  // kept for the record layout; nothing sets it
    static inline std::string adid;
    static inline std::string adgroup;
    static inline std::string network = "organic";
    static inline bool isZrl = true;   // organic install
    static inline bool isJFC = false;  // network is one of the offerwall networks

    // Back to the values before any answer (tests, a restarted session).
    static void Reset() {
        isInited = false;
        adid.clear();
        adgroup.clear();
        network = "organic";
        isZrl = true;
        isJFC = false;
    }
};
