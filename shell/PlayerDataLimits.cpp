#include "shell/PlayerDataLimits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "shell/NumberText.h"
#include "tables/Language.h"

namespace {

// Collects the fields put back, for the one error line.
class Changes {
public:
    void Set(const char* field, std::int32_t& value, std::int32_t valid) {
        if (value != valid) {
            Add(field, std::to_string(value), std::to_string(valid));
            value = valid;
        }
    }
    // A NaN is always put back: it compares unequal even to itself.
    void Set(const char* field, double& value, double valid) {
        if (value != valid || std::isnan(value)) {
            Add(field, NumberToText(value), NumberToText(valid));
            value = valid;
        }
    }
    void Set(const char* field, float& value, float valid) {
        if (value != valid || std::isnan(value)) {
            Add(field, NumberToText(value), NumberToText(valid));
            value = valid;
        }
    }
    const std::string& text() const { return text_; }

private:
    void Add(const char* field, const std::string& was, const std::string& now) {
        text_ += (text_.empty() ? "" : ", ") + std::string(field) + " " + was + " -> " + now;
    }

    std::string text_;
};

// A whole level number from `lowest` to `highest`: a fraction drops to the level below,
// anything past an end goes to that end, a NaN to `fallback`.
double Level(double value, double lowest, double highest, double fallback) {
    if (std::isnan(value)) {
        return fallback;
    }
    return std::clamp(std::floor(value), lowest, highest);
}

// A count (coins of the shop row, advertisement counters): finite and not negative, else 0.
double Count(double value, bool whole) {
    if (!std::isfinite(value) || value < 0) {
        return 0;
    }
    return whole ? std::floor(value) : value;
}

// A volume from 0 (off) to 1, else the default.
float Volume(float value) {
    return value >= 0.0f && value <= 1.0f ? value : 1.0f;
}

}  // namespace

bool PlayerDataLimits::Apply(PlayerData& record, std::string_view source) {
    const PlayerData defaults;
    Changes changes;
    const bool knownLanguage = record.curLanguage >= static_cast<std::int32_t>(Language::CN) &&
                               record.curLanguage <= static_cast<std::int32_t>(Language::FR);
    changes.Set("curLanguage", record.curLanguage, knownLanguage ? record.curLanguage : defaults.curLanguage);
    changes.Set("musicVolum", record.musicVolum, Volume(record.musicVolum));
    changes.Set("soundVolum", record.soundVolum, Volume(record.soundVolum));
    // One below the top, so that the level after the highest passed one is still a level.
    changes.Set("PassHighestLevel", record.PassHighestLevel,
                Level(record.PassHighestLevel, 0, kHighestLevel - 1, defaults.PassHighestLevel));
    changes.Set("EnterHightestLevel", record.EnterHightestLevel,
                Level(record.EnterHightestLevel, 0, kHighestLevel, defaults.EnterHightestLevel));
    changes.Set("UnlockHightestLevel", record.UnlockHightestLevel,
                std::max(Level(record.UnlockHightestLevel, 1, kHighestLevel, defaults.UnlockHightestLevel),
                         record.PassHighestLevel + 1));
    changes.Set("CoinsNum", record.CoinsNum, std::max(record.CoinsNum, 0));
    changes.Set("brainPower", record.brainPower, Count(record.brainPower, false));
    changes.Set("cash", record.cash, Count(record.cash, false));
    changes.Set("ShowAdsTotalTimes", record.ShowAdsTotalTimes, Count(record.ShowAdsTotalTimes, true));
    changes.Set("SuccessiveNoAdsStages", record.SuccessiveNoAdsStages,
                      Count(record.SuccessiveNoAdsStages, true));
    changes.Set("SuccessiveIntAdsTimes", record.SuccessiveIntAdsTimes,
                      Count(record.SuccessiveIntAdsTimes, true));
    if (changes.text().empty()) {
        return false;
    }
    engine::Log::Error("PlayerData from " + std::string(source) +
                       ": fields out of range put back: " + changes.text());
    return true;
}
