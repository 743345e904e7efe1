#include "game/core/RemoteConfigDataStore.h"

#include <memory>

#include "engine/log/Log.h"
#include "game/core/RemoteConfigText.h"

namespace zorvell {

namespace {

RemoteConfigIntList MakeList(std::vector<int> ids) {
    return std::make_shared<const std::vector<int>>(std::move(ids));
}

}  // namespace

std::vector<int> RemoteConfigDataStore::DefaultConversionTimes() {
    return {5, 10, 20, 30};
}

std::vector<int> RemoteConfigDataStore::DefaultStageIdList() {
    std::vector<int> ids = {1, 2, 3, 4, 5, 6, 8, 9, 10};
    for (int id = 12; id <= 19; ++id) ids.push_back(id);
    for (int id = 21; id <= 115; ++id) ids.push_back(id);
    ids.insert(ids.end(), {7, 11, 20});
    return ids;
}

RemoteConfigDataStore::RemoteConfigDataStore()
    : InterstitialFirstShow("InterstitialFirstShow", DEFAULT_INTERSTITIAL_FIRST_SHOW),
      InterstitialInterval("InterstitialInterval", DEFAULT_INTERSTITIAL_INTERVAL),
      ConversionPlayTimes("ConversionPlayTimes", MakeList(DefaultConversionTimes())),
      ConversionInstTimes("ConversionInstTimes", MakeList(DefaultConversionTimes())),
      StageIdList("StageIdList", MakeList(DefaultStageIdList())),
      SkinProgressABPattern("SkinProgressABPattern", DEFAULT_SKIN_PROGRESS_AB_PATTERN) {}

RemoteConfigDefaults RemoteConfigDataStore::DefaultValues() {
    const std::string conversion = RemoteConfigText::FormatIntList(DefaultConversionTimes());
    return {
        {"InterstitialFirstShow", DEFAULT_INTERSTITIAL_FIRST_SHOW},
        {"InterstitialInterval", DEFAULT_INTERSTITIAL_INTERVAL},
        {"ConversionPlayTimes", conversion},
        {"ConversionInstTimes", conversion},
        {"StageIdList", RemoteConfigText::FormatIntList(DefaultStageIdList())},
        {"SkinProgressABPattern", DEFAULT_SKIN_PROGRESS_AB_PATTERN},
    };
}

void RemoteConfigDataStore::ApplyValues(const RemoteConfigValues& values) {
    ApplyInt(InterstitialFirstShow, values);
    if (Result<double> interval = values.GetDouble(InterstitialInterval.PropertyName)) {
        InterstitialInterval.SetValue(RemoteConfigText::ToFloat(interval.Value()));
    } else {
        engine::Log::Error("{}: no number from the remote configuration ({}); keeping {}",
                           InterstitialInterval.PropertyName, interval.Error(), InterstitialInterval.Value());
    }
    ApplyInt(SkinProgressABPattern, values);
    ApplyList(ConversionPlayTimes, values);
    ApplyList(ConversionInstTimes, values);
    ApplyList(StageIdList, values);
    engine::Log::Info("----RC ApplyValue-----");
}

void RemoteConfigDataStore::ApplyInt(RemoteConfigDataSet<int>& record, const RemoteConfigValues& values) {
    Result<double> number = values.GetDouble(record.PropertyName);
    if (!number) {
        engine::Log::Error("{}: no number from the remote configuration ({}); keeping {}",
                           record.PropertyName, number.Error(), record.Value());
        return;
    }
    record.SetValue(RemoteConfigText::ToInt(number.Value()));
}

void RemoteConfigDataStore::ApplyList(RemoteConfigDataSet<RemoteConfigIntList>& record,
                                      const RemoteConfigValues& values) {
    Result<std::string> text = values.GetString(record.PropertyName);
    if (!text) {
        engine::Log::Info("[ERROR] in ApplyValues()");
        engine::Log::Info("{}: {}", record.PropertyName, text.Error());
        return;
    }
    record.SetValue(MakeList(RemoteConfigText::ParseIntList(text.Value())));
}

}  // namespace zorvell
